// Pruning in chunks at the size given by STASHWELL_BENCH_ITEMS (20,000 by
// default), on a scratch copy of the cached benchmark history, with the
// default policy (30 days, 5,000 items), which removes nearly every item:
// - one chunk of 50 to 400 rows, the oldest first, timed one by one;
// - the whole history pruned as the application prunes it (the kept rows
//   set apart when most of the history goes, then chunks of the default
//   size): the steps' durations, the total time, the memory the process
//   reached, and how long copies recorded meanwhile on another thread took.
// A chunk holds the writer for its whole duration: that is how long a copy
// recorded meanwhile may wait.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "MarrowdeckCore/History/HistoryRepository.h"
#include "support/HistoryGenerator.h"
#include "support/LatencyStats.h"

using namespace marrowdeck;

namespace {

std::filesystem::path scratch;
std::shared_ptr<HistoryDatabase> database;

// Pruning runs at the end of the generated timeline, as the application
// would on the day after the last copy.
const Date pruneNow = benchsupport::benchNow();

// A field of /proc/self/status in kilobytes ("VmRSS", "VmHWM").
long statusKilobytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field + ":", 0) == 0) return std::stol(line.substr(field.size() + 1));
    }
    return -1;
}

std::filesystem::path copyOf(const std::filesystem::path& source) {
    const auto target = std::filesystem::temp_directory_path() / "stashwell-bench-prune.sqlite";
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(target.string() + suffix);
    std::filesystem::copy_file(source, target);
    return target;
}

void OneChunk(benchmark::State& state) {
    HistoryRepository repository(database);
    const std::int64_t rows = state.range(0);
    std::int64_t removed = 0;
    benchsupport::measure(state, [&] {
        removed += repository.pruneChunk(RetentionPolicy::standard(), pruneNow, rows).removed;
    });
    state.counters["removed"] = static_cast<double>(removed);
}

// Records a copy every 20 ms on another thread while `prune` runs, as
// capture does beside the pruning worker; returns each copy's duration.
template <typename Prune>
std::vector<double> recordingBeside(Prune&& prune) {
    std::atomic<bool> done{false};
    std::vector<double> waits;
    std::thread recorder([&] {
        HistoryRepository repository(database);
        benchsupport::HistoryGenerator generator(1000, pruneNow, 7);
        std::int64_t serial = 0;
        while (!done) {
            const ClipboardItem item =
                generator.freshTextItem(++serial, pruneNow + std::chrono::seconds(serial));
            const auto start = std::chrono::steady_clock::now();
            repository.recordItem(item);
            waits.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    prune();
    done = true;
    recorder.join();
    return waits;
}

void WholeHistory(benchmark::State& state) {
    HistoryRepository repository(database);
    const long rssBefore = statusKilobytes("VmRSS");
    for (auto _ : state) {
        std::vector<double> ms;
        std::int64_t removed = 0;
        const auto start = std::chrono::steady_clock::now();
        double setApartMs = 0;
        const std::vector<double> recorded = recordingBeside([&] {
            // As the application prunes: the kept rows set apart first when
            // most of the history goes, then chunks.
            const auto setApartStart = std::chrono::steady_clock::now();
            if (const auto setApart = repository.pruneSetApart(RetentionPolicy::standard(), pruneNow)) {
                removed += setApart->removed;
            }
            setApartMs =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - setApartStart)
                    .count();
            for (bool more = true; more;) {
                const auto chunkStart = std::chrono::steady_clock::now();
                const PruneChunk chunk = repository.pruneChunk(RetentionPolicy::standard(), pruneNow);
                ms.push_back(
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - chunkStart)
                        .count());
                removed += chunk.removed;
                more = chunk.more;
            }
        });
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const double slowest = *std::max_element(ms.begin(), ms.end());
        const benchsupport::Latency latency = benchsupport::summarise(ms);
        const benchsupport::Latency copies = benchsupport::summarise(recorded);
        const double slowestCopy = recorded.empty() ? 0 : *std::max_element(recorded.begin(), recorded.end());
        state.counters["chunks"] = static_cast<double>(ms.size());
        state.counters["removed"] = static_cast<double>(removed);
        state.counters["total_s"] = seconds;
        state.counters["chunk_median_ms"] = latency.medianMs;
        state.counters["chunk_p99_ms"] = latency.p99Ms;
        state.counters["chunk_max_ms"] = slowest;
        state.counters["copy_median_ms"] = copies.medianMs;
        state.counters["copy_p99_ms"] = copies.p99Ms;
        std::printf(
            "\nWhole history in chunks of %lld: %zu chunks, %lld rows removed in %.1f s; chunk median %.2f "
            "ms, "
            "p99 %.2f ms, slowest %.2f ms\n",
            static_cast<long long>(HistoryRepository::defaultPruneChunkRows), ms.size(),
            static_cast<long long>(removed), seconds, latency.medianMs, latency.p99Ms, slowest);
        state.counters["set_apart_ms"] = setApartMs;
        std::printf("Setting the kept rows apart: %.0f ms\n", setApartMs);
        std::printf("%zu copies recorded meanwhile: median %.2f ms, p99 %.2f ms, slowest %.2f ms\n",
                    recorded.size(), copies.medianMs, copies.p99Ms, slowestCopy);
    }
    const long rssAfter = statusKilobytes("VmRSS");
    const long peak = statusKilobytes("VmHWM");
    state.counters["rss_before_mb"] = static_cast<double>(rssBefore) / 1024.0;
    state.counters["rss_after_mb"] = static_cast<double>(rssAfter) / 1024.0;
    state.counters["rss_peak_mb"] = static_cast<double>(peak) / 1024.0;
    std::printf("Memory: resident %.1f MB before, %.1f MB after, peak %.1f MB\n",
                static_cast<double>(rssBefore) / 1024.0, static_cast<double>(rssAfter) / 1024.0,
                static_cast<double>(peak) / 1024.0);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const std::int64_t itemCount = benchsupport::benchItemCount();
    scratch = copyOf(benchsupport::cachedHistory(itemCount));
    database = std::make_shared<HistoryDatabase>(scratch);
    // Opening reads the schema; the first prune warms the indexes it walks.
    HistoryRepository(database).pruneChunk(RetentionPolicy::standard(), pruneNow, 1);

    for (const std::int64_t rows : {25, 50, 100, 200}) {
        benchmark::RegisterBenchmark("prune/one chunk", OneChunk)
            ->Arg(rows)
            ->Iterations(100)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("prune/whole history in default chunks", WholeHistory)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    database.reset();
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(scratch.string() + suffix);
    return 0;
}
