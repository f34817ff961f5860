// The palette's search at the size given by STASHWELL_BENCH_ITEMS (20,000 by
// default; the history is generated once into the build folder). For every
// kind of query: the search as the store runs it (300 rows), the palette's
// first page (40 rows) and its last page as the list scrolls (the 40 after
// 260), the written statement, and the raw full-text lookup of the same
// words (the floor); then a table of medians, 99th percentiles and ratios,
// and the file's size.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <unicode/calendar.h>
#include <unicode/timezone.h>

#include "MarrowdeckCore/History/HistoryRepository.h"
#include "MarrowdeckCore/History/RecordCoding.h"
#include "MarrowdeckCore/History/RowidOrder.h"
#include "MarrowdeckCore/History/SearchPlan.h"
#include "MarrowdeckCore/History/SearchQuery.h"
#include "support/HistoryGenerator.h"
#include "support/LatencyStats.h"

using namespace marrowdeck;
using benchsupport::Latency;

namespace {

// The stored search, the written statement and the full-text floor share this limit, so their
// times compare like with like. searchNextPage also derives its starting point from it: 300 - 40 =
// 260 rows already listed.
constexpr std::int64_t pageSize = 300;

// One query to measure under several benchmarks. The name is both part of the benchmark names and
// the key into figures, so two kinds with the same name would overwrite each other's results.
struct QueryKind {
    std::string name;
    std::string field;  // as typed into the search field
    SearchScope scope;
    bool slowWritten = false;  // the written statement takes seconds: fewer runs
};

// The results of one kind, gathered by separate benchmarks that run one after another:
// searchAsStored sets store and form, searchWritten sets written, fullTextFloor sets floor and
// hits. A benchmark that did not run leaves its part at the default. The -1 in hits means not
// counted, which keeps it apart from a word that was counted and found 0 times.
struct Figures {
    std::int64_t hits = -1;
    std::string form;
    Latency store, written, floor;
};

std::shared_ptr<HistoryDatabase> database;
// Filled once in main before registration and left unchanged afterwards, because the registered
// benchmarks hold references to its elements; growing it later could move them.
std::vector<QueryKind> kinds;
std::map<std::string, Figures> figures;

// Words such as "yesterday" are resolved against benchNow() in UTC, so the time zone of the
// machine does not shift the range of a date query. The calendar is built at the first call and
// reused by the later ones.
SearchQuery parse(const std::string& field) {
    static const std::unique_ptr<icu::Calendar> calendar = [] {
        UErrorCode status = U_ZERO_ERROR;
        // createInstance takes ownership of the time zone passed to it, so it is not deleted here.
        return std::unique_ptr<icu::Calendar>(icu::Calendar::createInstance(
            icu::TimeZone::createTimeZone("UTC"), icu::Locale("en_GB"), status));
    }();
    return SearchQuery::parse(field, benchsupport::benchNow(), *calendar);
}

// Returns the match expression of the first full-text condition the search would use, or an empty
// string when it has none. main relies on the empty result to leave out the floor benchmark for
// that kind.
std::string fullTextQuery(const SearchQuery& query, const SearchScope& scope) {
    for (const auto& condition : SearchStatement::conditions(query, scope)) {
        if (condition.kind == SearchCondition::Kind::fullText) return condition.fullTextQuery;
    }
    return {};
}

// Gives the label for the table's form column. The switch has no default, so a compiler that warns
// about unhandled enumerators will point here when a form is added; the final return covers a
// value outside the enumeration.
const char* formName(SearchForm form) {
    switch (form) {
        case SearchForm::reference:
            return "sorted";
        case SearchForm::gathered:
            return "gathered";
        case SearchForm::streaming:
            return "streamed";
        case SearchForm::folderFirst:
            return "folder-first";
        case SearchForm::pinnedFirst:
            return "pinned-first";
        case SearchForm::probing:
            return "probed";
        case SearchForm::appFirst:
            return "app-first";
        case SearchForm::appMerge:
            return "app-merge";
        case SearchForm::shortWords:
            return "short-words";
    }
    return "?";
}

// The first page the palette lists of a search (SearchSession::pageRows);
// the rest is read as the list scrolls.
constexpr std::int64_t listedPage = 40;

// Reports through the benchmark library alone: nothing goes into figures, so the closing table
// does not show these times. The same holds for searchNextPage.
void searchListed(benchmark::State& state, const QueryKind& kind) {
    // Parsed before the timed runs, so that the figures cover the repository's search and not the
    // reading of the typed field.
    const SearchQuery query = parse(kind.field);
    HistoryRepository repository(database);
    std::size_t rows = 0;
    benchsupport::measure(state, [&] { rows = repository.search(query, kind.scope, listedPage).size(); });
    state.counters["rows"] = static_cast<double>(rows);
}

// The last page the palette reads as the list scrolls: the 40 rows after the
// first 260, going on after the last of them.
void searchNextPage(benchmark::State& state, const QueryKind& kind) {
    const SearchQuery query = parse(kind.field);
    HistoryRepository repository(database);
    // Fetches the 260 rows that count as already listed, once and untimed; the timed call needs
    // their number and the last of them.
    const std::vector<ClipboardItem> listed = repository.search(query, kind.scope, pageSize - listedPage);
    // A kind with, say, 120 matches has no page after row 260, so it is skipped instead of timing
    // something else. The check also guarantees that listed is not empty when back() is called
    // below.
    if (std::int64_t(listed.size()) < pageSize - listedPage) {
        state.SkipWithError("fewer rows than a scrolled list");
        return;
    }
    std::size_t rows = 0;
    benchsupport::measure(state, [&] {
        // A result without a value is counted as no rows, so a rows counter of 0 can mean either
        // that or an empty page.
        rows =
            repository.searchAfter(query, kind.scope, std::int64_t(listed.size()), listed.back(), listedPage)
                .value_or(std::vector<ClipboardItem>{})
                .size();
    });
    state.counters["rows"] = static_cast<double>(rows);
}

void searchAsStored(benchmark::State& state, const QueryKind& kind) {
    const SearchQuery query = parse(kind.field);
    HistoryRepository repository(database);
    std::size_t rows = 0;
    // References into a std::map stay valid when other kinds add their entries.
    Figures& f = figures[kind.name];
    f.store =
        benchsupport::measure(state, [&] { rows = repository.search(query, kind.scope, pageSize).size(); });
    // Asked for after the timed runs, with the same conditions and the same limit of 300. The form
    // column therefore describes the 300-row search and not the 40-row pages.
    f.form = database->writer().read([&](const Connection& c) {
        return formName(chooseSearchForm(c, SearchStatement::conditions(query, kind.scope), pageSize).form);
    });
    state.counters["rows"] = static_cast<double>(rows);
}

// The statement is built once, outside the timing. Each run then executes it and decodes the
// returned rows into items, so the time includes the decoding.
void searchWritten(benchmark::State& state, const QueryKind& kind) {
    const SearchStatement statement = SearchStatement::build(parse(kind.field), kind.scope, pageSize);
    figures[kind.name].written = benchsupport::measure(state, [&] {
        database->writer().read([&](const Connection& c) {
            benchmark::DoNotOptimize(
                readAll(c, statement.sql, statement.arguments, readClipboardItem).size());
        });
    });
}

// Needs a kind with a full-text condition, which main checks before registering it.
void fullTextFloor(benchmark::State& state, const QueryKind& kind) {
    const std::string match = fullTextQuery(parse(kind.field), kind.scope);
    Figures& f = figures[kind.name];
    f.floor = benchsupport::measure(state, [&] {
        database->writer().read([&](const Connection& c) {
            // Selects rowids from the index alone, with no sorting, no item rows and none of the
            // search's other conditions.
            auto statement = c.prepare("SELECT rowid FROM item_fts WHERE item_fts MATCH ? LIMIT ?");
            statement.bind({match, pageSize});
            // SQLite finds rows as they are stepped, so the loop has to run to the end for the
            // lookup to be measured, although the rowids are not used.
            while (statement.step()) {
            }
        });
    });
    // Counted once and untimed, without a limit and by the match expression alone. The hits can
    // therefore exceed both the 300 rows of a page and the rows that remain after the search's
    // other conditions.
    f.hits = database->writer().read([&](const Connection& c) {
        return c.integer("SELECT count(*) FROM item_fts WHERE item_fts MATCH ?", {match});
    });
}

// Reads what the benchmarks left in figures, so it has to run after them and while the database is
// still open.
void printSummary(std::int64_t itemCount, const std::filesystem::path& path) {
    std::printf("\nSearch of the first page (%lld rows) at %lld items: milliseconds per search\n",
                static_cast<long long>(pageSize), static_cast<long long>(itemCount));
    std::printf("%-44s %8s %-12s %8s %8s %9s %8s %8s\n", "query", "hits", "form", "median", "p99", "written",
                "floor", "x floor");
    for (const QueryKind& kind : kinds) {
        const Figures& f = figures[kind.name];
        // Each cell starts as a dash and is overwritten only when its figure was measured, for
        // example when a benchmark filter left out the floor runs.
        char hits[32] = "-", floor[32] = "-", ratio[32] = "-", written[32] = "-";
        if (f.hits >= 0) std::snprintf(hits, sizeof hits, "%lld", static_cast<long long>(f.hits));
        if (f.floor.samples) {
            std::snprintf(floor, sizeof floor, "%.2f", f.floor.medianMs);
            // The lower bound of 0.001 ms avoids a division by zero. A store median of 1.2 ms over
            // a floor of 0.4 ms prints 3.0; over a floor of 0 it would print 1200.0.
            std::snprintf(ratio, sizeof ratio, "%.1f", f.store.medianMs / std::max(f.floor.medianMs, 1e-3));
        }
        if (f.written.samples) std::snprintf(written, sizeof written, "%.1f", f.written.medianMs);
        std::printf("%-44s %8s %-12s %8.2f %8.2f %9s %8s %8s\n", kind.name.c_str(), hits, f.form.c_str(),
                    f.store.medianMs, f.store.p99Ms, written, floor, ratio);
    }
    // Measures the main database file alone; a -wal file beside it is not included.
    const auto fileBytes = std::filesystem::file_size(path);
    // dbstat is SQLite's virtual table of page usage. The LIKE pattern also takes in the tables
    // that SQLite keeps behind item_fts, whose names begin with its name.
    const auto [total, fullText] = database->writer().read([](const Connection& c) {
        return std::pair{c.integer("SELECT sum(pgsize) FROM dbstat"),
                         c.integer("SELECT sum(pgsize) FROM dbstat WHERE name LIKE 'item_fts%'")};
    });
    // Scales the size to a million items: 30 MB for 20,000 items gives 0.03 GB x 50 = 1.50 GB. The
    // percentage divides by at least 1, so an empty sum does not divide by zero.
    std::printf(
        "\nDatabase file: %.0f MB, %.2f GB per million items; full-text index %.0f%% of the pages\n",
        static_cast<double>(fileBytes) / 1e6,
        static_cast<double>(fileBytes) / 1e9 * 1e6 / static_cast<double>(itemCount),
        100.0 * static_cast<double>(fullText) / static_cast<double>(std::max<std::int64_t>(total, 1)));
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const std::int64_t itemCount = benchsupport::benchItemCount();
    const std::filesystem::path path = benchsupport::cachedHistory(itemCount);
    // Opened in place and not as a scratch copy, so whatever is written here stays in the file for
    // later runs.
    database = std::make_shared<HistoryDatabase>(path);
    // A history written before the store kept rowids in order is checked once.
    database->writer().write([](const Connection& c) { rowidorder::verifyIfNotHolding(c); });

    const std::string folder = "FOLDER-0";
    // The fields are name, typed text, scope and, where given, slowWritten. The list must be
    // complete before the registration loop below.
    kinds = {
        {"empty", "", SearchScope::all()},
        {"1 char common: e", "e", SearchScope::all()},
        {"1 char rare: q", "q", SearchScope::all(), true},
        {"2 chars common: th", "th", SearchScope::all()},
        {"2 chars absent: qz", "qz", SearchScope::all(), true},
        {"3 chars common: the", "the", SearchScope::all()},
        {"3 chars common: for", "for", SearchScope::all()},
        {"3 chars rare: qix", "qix", SearchScope::all()},
        {"6 chars common: people", "people", SearchScope::all()},
        {"6 chars rare: zephyr", "zephyr", SearchScope::all()},
        {"7 chars common: invoice", "invoice", SearchScope::all()},
        {"absent word: nowhere42", "nowhere42", SearchScope::all()},
        {"2 words: invoice meeting", "invoice meeting", SearchScope::all()},
        {"3 words: the people invoice", "the people invoice", SearchScope::all()},
        {"long and short: invoice th", "invoice th", SearchScope::all()},
        {"app only: @terminal", "@terminal", SearchScope::all()},
        {"app common: @chat invoice", "@chat invoice", SearchScope::all()},
        {"app rare: @weather people", "@weather people", SearchScope::all()},
        {"app rare: @weather the", "@weather the", SearchScope::all()},
        {"app rare, 2 words: @weather invoice meeting", "@weather invoice meeting", SearchScope::all()},
        {"app common: @chrome people", "@chrome people", SearchScope::all()},
        {"app, date: @chat yesterday invoice", "@chat yesterday invoice", SearchScope::all()},
        {"date only: yesterday", "yesterday", SearchScope::all()},
        {"date: yesterday invoice", "yesterday invoice", SearchScope::all()},
        {"date: last month people", "last month people", SearchScope::all()},
        {"scope text: the", "the", SearchScope::text()},
        {"scope images: the", "the", SearchScope::images()},
        {"scope screenshots: the", "the", SearchScope::screenshots()},
        {"scope pinned: the", "the", SearchScope::pinned()},
        {"scope folder: the", "the", SearchScope::folder(folder)},
        {"scope pinned: empty", "", SearchScope::pinned()},
        {"scope folder: empty", "", SearchScope::folder(folder)},
        {"scope images: zephyr", "zephyr", SearchScope::images()},
        {"scope text: q", "q", SearchScope::text(), true},
        {"scope text: @terminal", "@terminal", SearchScope::text()},
        {"scope images: @terminal", "@terminal", SearchScope::images()},
        {"scope screenshots: @weather people", "@weather people", SearchScope::screenshots()},
        {"scope images: @weather the", "@weather the", SearchScope::images()},
        {"scope text: @weather invoice meeting", "@weather invoice meeting", SearchScope::text()},
        {"scope screenshots: @chat invoice", "@chat invoice", SearchScope::screenshots()},
    };
    // Above 200,000 items the written statement gets 3 runs for every kind, instead of 10 for
    // those not marked slow.
    const bool large = itemCount > 200000;
    // The loop variable must be a reference: the lambdas capture it and run later, in
    // RunSpecifiedBenchmarks, when a copy local to the loop would be gone.
    for (const QueryKind& kind : kinds) {
        // slowWritten also lowers the runs of this benchmark and the next two from 40 to 5, not
        // just those of the written statement.
        benchmark::RegisterBenchmark(("search/" + kind.name).c_str(),
                                     [&kind](benchmark::State& s) { searchAsStored(s, kind); })
            ->Iterations(kind.slowWritten ? 5 : 40)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("listed/" + kind.name).c_str(),
                                     [&kind](benchmark::State& s) { searchListed(s, kind); })
            ->Iterations(kind.slowWritten ? 5 : 40)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("next/" + kind.name).c_str(),
                                     [&kind](benchmark::State& s) { searchNextPage(s, kind); })
            ->Iterations(kind.slowWritten ? 5 : 40)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("written/" + kind.name).c_str(),
                                     [&kind](benchmark::State& s) { searchWritten(s, kind); })
            ->Iterations(kind.slowWritten || large ? 3 : 10)
            ->Unit(benchmark::kMillisecond);
        // Without a full-text condition there is no raw lookup to compare with, and the table
        // keeps its dashes for hits, floor and ratio.
        if (!fullTextQuery(parse(kind.field), kind.scope).empty()) {
            benchmark::RegisterBenchmark(("floor/" + kind.name).c_str(),
                                         [&kind](benchmark::State& s) { fullTextFloor(s, kind); })
                ->Iterations(40)
                ->Unit(benchmark::kMillisecond);
        }
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printSummary(itemCount, path);
    return 0;
}
