// A keystroke in the palette's search field to rows ready: the model's
// reload (query observer, folders, count, time conversion, search, pills,
// selection) on the history of STASHWELL_BENCH_ITEMS items (20,000 by
// default), in every scope, for the searches of one to several words. Each
// timed call types the query's last character after the query without it.
// Prints a table of medians and 99th percentiles per scope and query, and
// how many "perf" log lines the reloads wrote and how slow each of those was.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QLoggingCategory>

#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "MarrowdeckCore/History/HistoryDatabase.h"
#include "MarrowdeckCore/History/HistoryRepository.h"
#include "foundation/HistoryDate.h"
#include "palette/PaletteModel.h"
#include "support/HistoryGenerator.h"
#include "support/LatencyStats.h"
#include "support/PaletteServices.h"

using namespace stashwell;
using benchsupport::Latency;

namespace {

// Real uptime, so that the reload measures itself as in the program; the
// wall clock stands at the end of the generated history. Delayed work is
// not needed by a reload and is dropped.
class BenchClock final : public Clock {
public:
    using Clock::after;
    double uptime() const override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }
    QDateTime now() const override {
        return QDateTime::fromMSecsSinceEpoch(
            std::chrono::duration_cast<std::chrono::milliseconds>(benchsupport::benchNow().time_since_epoch())
                .count(),
            Qt::UTC);
    }
    std::unique_ptr<ScheduledWork> after(double, std::function<void()>) override {
        return std::make_unique<ScheduledWork>();
    }
    std::unique_ptr<ScheduledWork> every(double, std::function<void()>) override {
        return std::make_unique<ScheduledWork>();
    }
    void dispatch(std::function<void()>) override {}
};

struct DroppingScheduler final : marrowdeck::Scheduler {
    void post(std::function<void()>) override {}
};

struct Palette {
    explicit Palette(const std::filesystem::path& history)
        : services(clock,
                   std::make_shared<marrowdeck::HistoryRepository>(
                       std::make_shared<marrowdeck::HistoryDatabase>(history),
                       std::make_shared<DroppingScheduler>(), [this] { return historyDate(clock.now()); })),
          model(services.dependencies()) {}

    BenchClock clock;
    benchsupport::PaletteServices services;
    PaletteModel model;
};

struct ScopeCase {
    std::string name;
    PaletteScope scope;
    bool openFolder = false;
};

struct Query {
    std::string text;
    bool slow = false;  // one or two characters that few items hold: a full scan
};

std::unique_ptr<Palette> palette;
std::map<std::pair<std::string, std::string>, Latency> figures;
std::vector<ScopeCase> scopes;
std::vector<Query> queries;

std::mutex perfMutex;
std::vector<QString> perfLines;
QtMessageHandler previousHandler = nullptr;

void countPerfLines(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (context.category && QByteArray(context.category) == "stashwell.perf") {
        const std::lock_guard lock(perfMutex);
        perfLines.push_back(message);
        return;
    }
    if (previousHandler) previousHandler(type, context, message);
}

void enterScope(const ScopeCase& scope) {
    PaletteModel& model = palette->model;
    model.search().setQuery(QString());
    // The folder list is measured with no folder open, whatever the case
    // before it left open.
    model.search().setOpenFolder(std::nullopt);
    model.search().setScope(scope.scope);
    if (scope.openFolder && !model.search().folders().empty())
        model.search().showFolder(model.search().folders().front().folder);
}

void typeQuery(benchmark::State& state, const ScopeCase& scope, const Query& query) {
    enterScope(scope);
    const QString full = QString::fromStdString(query.text);
    const QString before = full.left(full.size() - 1);
    PaletteModel& model = palette->model;
    const Latency latency = benchsupport::measure(
        state, [&] { model.search().setQuery(before == full ? QString() : before); },
        [&] { model.search().setQuery(full); });
    state.counters["rows"] = double(model.search().rows().size());
    figures[{scope.name, query.text}] = latency;
}

void printTable(std::int64_t items) {
    std::printf("\nKeystroke to rows ready at %lld items: median / p99 milliseconds\n",
                static_cast<long long>(items));
    std::printf("%-28s", "query");
    for (const ScopeCase& scope : scopes) std::printf(" %15s", scope.name.c_str());
    std::printf("\n");
    for (const Query& query : queries) {
        std::printf("%-28s", ("\"" + query.text + "\"").c_str());
        for (const ScopeCase& scope : scopes) {
            const auto found = figures.find({scope.name, query.text});
            if (found == figures.end()) {
                std::printf(" %15s", "-");
                continue;
            }
            char cell[32];
            std::snprintf(cell, sizeof cell, "%.2f / %.2f", found->second.medianMs, found->second.p99Ms);
            std::printf(" %15s", cell);
        }
        std::printf("\n");
    }
    const std::lock_guard lock(perfMutex);
    std::printf("\n\"perf\" lines written: %zu\n", perfLines.size());
    std::map<QString, int> distinct;
    for (const QString& line : perfLines) ++distinct[line];
    for (const auto& [line, count] : distinct) std::printf("  %4d x %s\n", count, qPrintable(line));
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    previousHandler = qInstallMessageHandler(countPerfLines);
    QLoggingCategory::setFilterRules(QStringLiteral("stashwell.*.info=true"));
    benchmark::Initialize(&argc, argv);

    const std::int64_t items = benchsupport::benchItemCount();
    palette = std::make_unique<Palette>(benchsupport::cachedHistory(items));
    palette->model.setPresented(true);

    scopes = {
        {"all", PaletteScope::all},
        {"screenshots", PaletteScope::screenshots},
        {"text", PaletteScope::text},
        {"images", PaletteScope::images},
        {"folder (open)", PaletteScope::folders, true},
        {"folders", PaletteScope::folders},
        {"saved", PaletteScope::saved},
        {"reminders", PaletteScope::reminders},
        {"calendar", PaletteScope::calendar},
    };
    queries = {
        {"e"},
        {"q", true},
        {"th"},
        {"qz", true},
        {"the"},
        {"for"},
        {"qix"},
        {"people"},
        {"zephyr"},
        {"invoice"},
        {"nowhere42"},
        {"invoice meeting"},
        {"the people invoice"},
        {"invoice th"},
        {"@terminal"},
        {"@ter"},
        {"@chat invoice"},
        {"@weather people"},
        {"@weather the"},
        {"@weather invoice meeting"},
        {"@chrome people"},
        {"@chat yesterday invoice"},
        {"yesterday"},
        {"yesterday invoice"},
        {"last month people"},
        {"3pm EST"},
    };
    for (const ScopeCase& scope : scopes) {
        for (const Query& query : queries) {
            benchmark::RegisterBenchmark(
                ("reload/" + scope.name + "/" + query.text).c_str(),
                [scope, query](benchmark::State& state) { typeQuery(state, scope, query); })
                ->Iterations(query.slow ? 3 : 30)
                ->Unit(benchmark::kMillisecond);
        }
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printTable(items);
    palette.reset();
    return 0;
}
