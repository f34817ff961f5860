// What one keystroke costs the palette's list: the model reloads its rows
// for the new query over a history of a few thousand items, the list model
// tells the list what changed, and the list repaints its visible rows
// (rendered offscreen into an image, as the screen would get them). And
// what painting all 300 rows of a full list costs.
#include <benchmark/benchmark.h>
#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPainter>

#include "MarrowdeckCore/History/HistoryDatabase.h"
#include "MarrowdeckCore/History/HistoryRepository.h"
#include "foundation/HistoryDate.h"
#include "foundation/MainThreadScheduler.h"
#include "palette/AppIcons.h"
#include "palette/PaletteModel.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeWorkspace.h"
#include "support/HistoryGenerator.h"
#include "support/LatencyStats.h"
#include "support/PaletteServices.h"
#include "views/kit/PaletteViewServices.h"
#include "views/kit/Theme.h"
#include "views/list/ResultList.h"
#include "views/list/ResultListModel.h"
#include "views/list/ResultRowDelegate.h"
#include "views/panel/PaletteColumn.h"

using namespace stashwell;

namespace {

// The palette model over an in-memory history of `items` generated items,
// and the list as the palette shows it (330 × 380 points).
struct Setup {
    explicit Setup(std::int64_t items) {
        benchsupport::HistoryGenerator generator(items, benchsupport::benchNow());
        for (std::int64_t i = 0; i < items; ++i) {
            marrowdeck::ClipboardItem item = generator.item(i);
            // The generated folders are not in this history.
            item.folderID.reset();
            repository->recordItem(item);
        }
        // The applications the generator copies from have icons.
        QPixmap square(64, 64);
        square.fill(QColor(40, 120, 200));
        for (const char* id : {"org.gnome.TextEditor", "org.gnome.Terminal", "firefox-esr", "code", "slack",
                               "org.gnome.Nautilus", "thunderbird", "libreoffice-writer"})
            workspace.icons.insert(QString::fromLatin1(id), QIcon(square));
        model = std::make_unique<PaletteModel>(services.dependencies());
        model->setPresented(true);
        model->willShow(std::nullopt);
        list.reset(PaletteColumn::makeResultList(
            *model,
            PaletteViewServices{services.images, services.prefs, services.timeSaved, clock,
                                services.imageWork, appIcons, services.http, services.calendar,
                                services.reminders},
            nullptr));
        list->resize(330, 380);
        list->show();
        QCoreApplication::processEvents();
    }
    ~Setup() {
        list.reset();
        model.reset();
    }

    // The list as it would reach the screen.
    void repaint() {
        QCoreApplication::processEvents();
        frame.fill(Qt::transparent);
        list->render(&frame);
    }

    FakeClock clock;
    std::shared_ptr<MainThreadScheduler> scheduler = std::make_shared<MainThreadScheduler>(clock);
    std::shared_ptr<marrowdeck::HistoryRepository> repository =
        std::make_shared<marrowdeck::HistoryRepository>(std::make_shared<marrowdeck::HistoryDatabase>(),
                                                        scheduler,
                                                        [this] { return historyDate(clock.now()); });
    benchsupport::PaletteServices services{clock, repository};
    FakeWorkspace workspace;
    AppIcons appIcons{&workspace};
    std::unique_ptr<PaletteModel> model;
    std::unique_ptr<ResultList> list;
    QImage frame{330, 380, QImage::Format_ARGB32_Premultiplied};
};

// The query growing through a word a letter at a time, then cleared, for a
// few words: every step answers another query.
QStringList typedQueries() {
    const QStringList words{QStringLiteral("invoice"), QStringLiteral("meeting"), QStringLiteral("https"),
                            QStringLiteral("error")};
    QStringList queries;
    for (const QString& word : words)
        for (qsizetype length = 1; length <= word.size(); ++length) queries << word.left(length);
    queries << QString();
    return queries;
}

// Typing, one character per iteration: the query grows through a word and
// starts over, so every reload answers a different query.
void BM_KeystrokeToRepaintedList(benchmark::State& state) {
    Setup setup(state.range(0));
    const QStringList queries = typedQueries();
    std::size_t next = 0;
    const int reloadsBefore = setup.model->search().reloadCount();
    const int rebuildsBefore = setup.list->rows().rebuildCount();
    std::size_t keys = 0;
    benchsupport::measure(state, [&] {
        setup.model->search().setQuery(queries[qsizetype(next++ % std::size_t(queries.size()))]);
        setup.repaint();
        ++keys;
    });
    state.counters["rows"] = double(setup.model->search().rows().size());
    // Per typed key: the model's reloads and the list model's builds of its
    // rows (none where the rows stay the same).
    state.counters["reloads/key"] =
        double(setup.model->search().reloadCount() - reloadsBefore) / double(keys);
    state.counters["rowUpdates/key"] =
        double(setup.list->rows().rebuildCount() - rebuildsBefore) / double(keys);
}
BENCHMARK(BM_KeystrokeToRepaintedList)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(200);

// The model's part of the same keystrokes: the reload and the list model's
// update, without painting.
void BM_KeystrokeWithoutPainting(benchmark::State& state) {
    Setup setup(state.range(0));
    const QStringList queries = typedQueries();
    std::size_t next = 0;
    benchsupport::measure(state, [&] {
        setup.model->search().setQuery(queries[qsizetype(next++ % std::size_t(queries.size()))]);
    });
}
BENCHMARK(BM_KeystrokeWithoutPainting)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(200);

// A selection move: two rows change and are drawn again.
void BM_SelectionMoveRepaint(benchmark::State& state) {
    Setup setup(state.range(0));
    int step = 1;
    benchsupport::measure(state, [&] {
        const std::optional<int> at = setup.model->search().selectedIndex();
        if (at && (*at + step < 0 || *at + step >= setup.model->search().rows().size())) step = -step;
        setup.model->search().moveSelection(step);
        setup.repaint();
    });
}
BENCHMARK(BM_SelectionMoveRepaint)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(300);

// All 300 rows of a full list painted one after another, with warm caches
// (the state of a list that has been scrolled through once).
void BM_Paint300Rows(benchmark::State& state) {
    Setup setup(5000);
    ResultListModel& rows = setup.list->rows();
    ResultRowDelegate& delegate = setup.list->delegate();
    const int count = rows.rowCount();
    QImage canvas(330, 48 * 2, QImage::Format_ARGB32_Premultiplied);
    const auto paintAll = [&] {
        QPainter painter(&canvas);
        for (int i = 0; i < count; ++i) {
            const ResultRow& row = rows.rowAt(i);
            delegate.paintRow(painter, row, QRect(0, 0, 330, 90), Theme::light(), i % 7 == 3);
        }
    };
    paintAll();
    benchsupport::measure(state, paintAll);
    state.counters["rows"] = double(count);
}
BENCHMARK(BM_Paint300Rows)->Unit(benchmark::kMillisecond)->Iterations(100);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
