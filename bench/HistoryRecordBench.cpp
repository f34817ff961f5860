// Recording and pruning at the size given by STASHWELL_BENCH_ITEMS (20,000 by
// default), on a scratch copy of the cached benchmark history:
// - a raw insert of a new row through the full-text triggers (the floor),
// - recordItem of new content, and of content already stored (a bump),
// - markItemUsed,
// - applyRetention with the default policy on a history held at its limit of
//   5,000 items (the steady state), and once on a whole copy when it is small
//   enough to prune in a reasonable time.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>

#include "MarrowdeckCore/History/HistoryRepository.h"
#include "MarrowdeckCore/History/RecordCoding.h"
#include "support/HistoryGenerator.h"
#include "support/LatencyStats.h"

using namespace marrowdeck;

namespace {

std::filesystem::path scratch;
std::shared_ptr<HistoryDatabase> database;
std::unique_ptr<benchsupport::HistoryGenerator> generator;
std::int64_t serial = 0;
std::chrono::milliseconds clockOffset{0};
benchsupport::Latency rawInsert, recordNew, recordBump;

// Every recording happens later than everything stored, as copies do.
Date nextInstant() {
    clockOffset += std::chrono::milliseconds(1500);
    return benchsupport::benchNow() + clockOffset;
}

std::filesystem::path copyOf(const std::filesystem::path& source, const std::string& name) {
    const auto target = std::filesystem::temp_directory_path() / ("stashwell-bench-" + name + ".sqlite");
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(target.string() + suffix);
    std::filesystem::copy_file(source, target);
    return target;
}

// Raw inserts and recordItem of new content alternate, so that both see the
// same file, cache and checkpoint rhythm and their ratio is fair.
void RecordNewAgainstRawInsert(benchmark::State& state) {
    HistoryRepository repository(database);
    std::vector<double> raw, recorded;
    const auto timed = [](auto&& work) {
        const auto start = std::chrono::steady_clock::now();
        work();
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    };
    for (auto _ : state) {
        const ClipboardItem first = generator->freshTextItem(++serial, nextInstant());
        const ClipboardItem second = generator->freshTextItem(++serial, nextInstant());
        raw.push_back(
            timed([&] { database->writer().write([&](const Connection& c) { insertRecord(c, first); }); }));
        recorded.push_back(timed([&] { repository.recordItem(second); }));
    }
    rawInsert = benchsupport::summarise(raw);
    recordNew = benchsupport::summarise(recorded);
    state.counters["raw_median_ms"] = rawInsert.medianMs;
    state.counters["raw_p99_ms"] = rawInsert.p99Ms;
    state.counters["record_median_ms"] = recordNew.medianMs;
    state.counters["record_p99_ms"] = recordNew.p99Ms;
}

void RecordBump(benchmark::State& state) {
    HistoryRepository repository(database);
    std::mt19937_64 random(5);
    const std::int64_t top =
        database->writer().read([](const Connection& c) { return c.integer("SELECT MAX(rowid) FROM item"); });
    ClipboardItem again;
    recordBump = benchsupport::measure(
        state,
        [&] {
            database->writer().read([&](const Connection& c) {
                auto s = c.prepare(
                    "SELECT * FROM item WHERE rowid >= ? AND contentType != 'image' ORDER BY rowid LIMIT 1");
                s.bind({static_cast<std::int64_t>(random() % static_cast<std::uint64_t>(top)) + 1});
                if (s.step()) again = readClipboardItem(Row(s));
            });
            again.id = "new-" + std::to_string(++serial);
            again.lastUsedAt = nextInstant();
        },
        [&] { repository.recordItem(again); });
}

void MarkItemUsed(benchmark::State& state) {
    HistoryRepository repository(database);
    std::mt19937_64 random(9);
    const std::int64_t top =
        database->writer().read([](const Connection& c) { return c.integer("SELECT MAX(rowid) FROM item"); });
    std::string id;
    benchsupport::measure(
        state,
        [&] {
            id = database->writer().read([&](const Connection& c) {
                auto s = c.prepare("SELECT id FROM item WHERE rowid >= ? ORDER BY rowid LIMIT 1");
                s.bind({static_cast<std::int64_t>(random() % static_cast<std::uint64_t>(top)) + 1});
                return s.step() ? s.text(0) : std::string();
            });
        },
        [&] { repository.markItemUsed(id, nextInstant()); });
}

// A history held at the default limit: each round records 20 new copies
// (untimed) and prunes them away again (timed).
void RetentionAtLimit(benchmark::State& state) {
    const auto path = std::filesystem::temp_directory_path() / "stashwell-bench-retention.sqlite";
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path.string() + suffix);
    {
        auto small = std::make_shared<HistoryDatabase>(path);
        HistoryRepository repository(small);
        benchsupport::HistoryGenerator fill(5000, benchsupport::benchNow());
        small->writer().write([&](const Connection& c) {
            for (const auto& id : fill.folderIDs())
                insertRecord(c, Folder{id, id, 0, benchsupport::benchNow()});
            for (std::int64_t i = 0; i < 5000; ++i) insertRecord(c, fill.item(i));
        });
        Date now;
        benchsupport::measure(
            state,
            [&] {
                for (int i = 0; i < 20; ++i)
                    repository.recordItem(generator->freshTextItem(++serial, nextInstant()));
                now = nextInstant();
            },
            [&] {
                benchmark::DoNotOptimize(repository.applyRetention(RetentionPolicy::standard(), now).size());
            });
    }
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path.string() + suffix);
}

// The first pruning of a large history down to the default limit.
void RetentionWholeHistory(benchmark::State& state) {
    HistoryRepository repository(database);
    benchsupport::measure(state, [&] {
        benchmark::DoNotOptimize(
            repository.applyRetention(RetentionPolicy::standard(), nextInstant()).size());
    });
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const std::int64_t itemCount = benchsupport::benchItemCount();
    scratch = copyOf(benchsupport::cachedHistory(itemCount), "record");
    database = std::make_shared<HistoryDatabase>(scratch);
    generator = std::make_unique<benchsupport::HistoryGenerator>(itemCount, benchsupport::benchNow(), 99);
    // Opening and the first write (which checks the rowid order once) are
    // not what is measured.
    HistoryRepository(database).recordItem(generator->freshTextItem(++serial, nextInstant()));

    benchmark::RegisterBenchmark("record/new item vs raw insert", RecordNewAgainstRawInsert)
        ->Iterations(500)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("record/recordItem bump", RecordBump)
        ->Iterations(400)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("record/markItemUsed", MarkItemUsed)
        ->Iterations(400)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("retention/5000 limit, 20 over", RetentionAtLimit)
        ->Iterations(30)
        ->Unit(benchmark::kMillisecond);
    if (itemCount <= 200000) {
        benchmark::RegisterBenchmark("retention/whole history to 5000", RetentionWholeHistory)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("\nrecordItem new / raw insert (medians): %.2f; bump / raw insert: %.2f\n",
                recordNew.medianMs / rawInsert.medianMs, recordBump.medianMs / rawInsert.medianMs);
    database.reset();
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(scratch.string() + suffix);
    return 0;
}
