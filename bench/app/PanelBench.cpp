// The palette on screen, in-process: from the request to show the panel to
// its first painted frame with the rows ready, and from a typed character
// to the repainted panel, over a history of STASHWELL_BENCH_ITEMS items (the
// cached generated history; STASHWELL_BENCH_HISTORY names another file).
// Runs on Qt's offscreen platform unless QT_QPA_PLATFORM says otherwise.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLineEdit>
#include <QTest>

#include "MarrowdeckCore/History/HistoryDatabase.h"
#include "MarrowdeckCore/History/HistoryRepository.h"
#include "foundation/HistoryDate.h"
#include "foundation/MainThreadScheduler.h"
#include "palette/AppIcons.h"
#include "palette/PaletteModel.h"
#include "platform/ModalState.h"
#include "platform/fake/FakeWorkspace.h"
#include "platform/linux/QtClock.h"
#include "support/HistoryGenerator.h"
#include "support/PaletteServices.h"
#include "views/panel/PaletteView.h"
#include "views/panel/PanelController.h"

namespace stashwell {
namespace {

// Counts the paint events of the panel's widgets: a child that covers what
// it draws (the list) repaints without its window hearing of it.
struct PaintCounter : QObject {
    QWidget* window = nullptr;
    int paints = 0;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window() == window)
            ++paints;
        return false;
    }
};

std::filesystem::path historyPath() {
    if (const char* path = std::getenv("STASHWELL_BENCH_HISTORY")) return path;
    return benchsupport::cachedHistory(benchsupport::benchItemCount());
}

// The palette over the benchmark history, with its panel and root view.
struct Palette {
    QtClock clock;
    std::shared_ptr<MainThreadScheduler> scheduler = std::make_shared<MainThreadScheduler>(clock);
    std::shared_ptr<marrowdeck::HistoryRepository> repository =
        std::make_shared<marrowdeck::HistoryRepository>(
            std::make_shared<marrowdeck::HistoryDatabase>(historyPath()), scheduler,
            [this] { return historyDate(clock.now()); });
    benchsupport::PaletteServices services{clock, repository};
    PaletteModel model{services.dependencies()};
    FakeWorkspace workspace;
    AppIcons appIcons{&workspace};
    ModalState modal;
    PanelController panel{model, services.prefs, workspace, modal, clock};
    PaintCounter counter;

    Palette() {
        workspace.compositing = false;  // no fade: the first frame is the whole panel
        panel.setContentMaker([this](QWidget* parent) {
            return new PaletteView(
                model,
                {services.images, services.prefs, services.timeSaved, clock, services.imageWork, appIcons,
                 services.http, services.calendar, services.reminders},
                parent);
        });
        panel.prewarm();
        counter.window = panel.panel();
        qApp->installEventFilter(&counter);
    }
    // Runs the event loop until the panel paints a frame after `before`.
    void waitForPaint(int before) {
        QElapsedTimer deadline;
        deadline.start();
        while (counter.paints == before && deadline.elapsed() < 5000) QCoreApplication::processEvents();
    }
    void hide() {
        panel.hide(QStringLiteral("bench"));
        if (!QTest::qWaitFor([this] { return !panel.panel()->isVisible(); }, 5000))
            qFatal("the panel did not hide");
    }
};

// The median and the 90th percentile of the iterations, in milliseconds:
// one slow reload would move the mean that Google Benchmark reports.
void reportSpread(benchmark::State& state, std::vector<double> samples) {
    if (samples.empty()) return;
    std::sort(samples.begin(), samples.end());
    state.counters["median_ms"] = samples[samples.size() / 2];
    state.counters["p90_ms"] = samples[std::min(samples.size() - 1, samples.size() * 9 / 10)];
}

Palette& palette() {
    static Palette* shared = new Palette;  // lives to the end, like the app's
    return *shared;
}

void BM_PanelShowToFirstFrame(benchmark::State& state) {
    Palette& p = palette();
    std::vector<double> samples;
    for (auto _ : state) {
        p.hide();
        const int before = p.counter.paints;
        QElapsedTimer timer;
        timer.start();
        p.panel.show();
        p.waitForPaint(before);
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        samples.push_back(double(timer.nsecsElapsed()) / 1e6);
        if (p.model.search().rows().isEmpty()) state.SkipWithError("the rows were not ready");
    }
    state.counters["items"] = double(p.model.search().totalCount().value_or(0));
    reportSpread(state, samples);
}

void BM_TypedCharacterToRepaint(benchmark::State& state) {
    Palette& p = palette();
    p.panel.show();
    p.waitForPaint(p.counter.paints);
    auto* field = p.panel.panel()->findChild<QLineEdit*>(QStringLiteral("searchField"));
    field->setFocus();
    const QString word = QStringLiteral("report");
    int typed = 0;
    std::vector<double> samples;
    for (auto _ : state) {
        // Type the word one character at a time, then take it back the same way.
        const bool erase = (typed / word.size()) % 2 == 1;
        const int before = p.counter.paints;
        QElapsedTimer timer;
        timer.start();
        if (erase)
            QTest::keyClick(field, Qt::Key_Backspace);
        else
            QTest::keyClick(field, word.at(typed % word.size()).toLatin1());
        p.waitForPaint(before);
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        samples.push_back(double(timer.nsecsElapsed()) / 1e6);
        ++typed;
    }
    reportSpread(state, samples);
}

BENCHMARK(BM_PanelShowToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_TypedCharacterToRepaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(60);

}  // namespace
}  // namespace stashwell

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
