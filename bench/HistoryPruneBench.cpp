// Pruning in chunks at the size given by STASHWELL_BENCH_ITEMS (20,000 by
// default), on a scratch copy of the cached benchmark history, with the
// default policy (30 days, 5,000 items), which removes nearly every item:
// - one chunk of 50 to 400 rows, the oldest first, timed one by one;
// - the whole history pruned as the application prunes it (the kept rows
//   set apart when most of the history goes, then chunks of the default
//   size): the steps' durations, the total time, the memory the process
//   reached, how long copies recorded meanwhile on another thread took, and
//   how long a palette show's reads and a settings save took on a third,
//   for a second before the prune, while the kept rows were set apart and
//   while the rest drained.
// A chunk holds the writer for its whole duration: that is how long a copy
// recorded meanwhile may wait. Reads run on reading connections beside it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "MarrowdeckCore/History/HistoryRepository.h"
#include "MarrowdeckCore/History/SearchQuery.h"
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
    // Flushed now, so that writing the copy back to disk does not land in
    // the prune and the saves timed beside it.
    const int file = ::open(target.c_str(), O_RDWR);
    const bool flushed = file >= 0 && ::fsync(file) == 0;
    if (file >= 0) ::close(file);
    if (!flushed) throw std::runtime_error("cannot flush " + target.string());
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

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double msBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// A palette show's reads of the history, as its reload makes them: the item
// count, the folders and the first page of the newest rows.
void showReads(const HistoryRepository& repository) {
    repository.itemCount();
    repository.folderSummaries();
    repository.search(SearchQuery::plainText(""), SearchScope::all(), 40);
}

// A settings save as the palette's show makes one on the main thread for its
// counters (QSaveFile: a new file written, flushed to disk, renamed over the
// old one), beside the history: how long the disk makes a small flush wait.
void saveSettings(const std::filesystem::path& folder) {
    const std::string temporary = (folder / "settings.json.new").string();
    const int file = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (file < 0) throw std::runtime_error("cannot create " + temporary);
    const std::string text(600, 's');
    const bool written = ::write(file, text.data(), text.size()) == static_cast<ssize_t>(text.size()) &&
                         ::fdatasync(file) == 0;
    ::close(file);
    if (!written || ::rename(temporary.c_str(), (folder / "settings.json").c_str()) != 0)
        throw std::runtime_error("cannot save " + temporary);
}

// A call timed beside the prune: when it began and how long it took.
struct Timed {
    Clock::time_point start;
    double ms = 0;
};

// What ran beside the prune: copies recorded every 20 ms on one thread, as
// capture does beside the pruning worker, and every 20 ms on another, as the
// main thread would at each show, a settings save and a show's reads.
struct Beside {
    std::vector<Timed> copies;
    std::vector<Timed> saves;
    std::vector<Timed> shows;
    // When the prune began, after a second of both threads beside nothing.
    Clock::time_point pruneStart;
};

template <typename Prune>
Beside besidePrune(Prune&& prune) {
    std::atomic<bool> done{false};
    Beside beside;
    std::thread recorder([&] {
        HistoryRepository repository(database);
        benchsupport::HistoryGenerator generator(1000, pruneNow, 7);
        std::int64_t serial = 0;
        while (!done) {
            const ClipboardItem item =
                generator.freshTextItem(++serial, pruneNow + std::chrono::seconds(serial));
            const auto start = Clock::now();
            repository.recordItem(item);
            beside.copies.push_back({start, msSince(start)});
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    std::thread shower([&] {
        HistoryRepository repository(database);
        // The reading connection is opened and its statements prepared
        // first, as the palette's are by the time it shows.
        showReads(repository);
        while (!done) {
            auto start = Clock::now();
            saveSettings(scratch.parent_path());
            beside.saves.push_back({start, msSince(start)});
            start = Clock::now();
            showReads(repository);
            beside.shows.push_back({start, msSince(start)});
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    std::this_thread::sleep_for(std::chrono::seconds(1));
    beside.pruneStart = Clock::now();
    prune();
    done = true;
    recorder.join();
    shower.join();
    return beside;
}

// The durations of the calls that began in [from, to).
std::vector<double> between(const std::vector<Timed>& calls, Clock::time_point from, Clock::time_point to) {
    std::vector<double> ms;
    for (const Timed& call : calls) {
        if (call.start >= from && call.start < to) ms.push_back(call.ms);
    }
    return ms;
}

double slowestOf(const std::vector<double>& ms) {
    return ms.empty() ? 0 : *std::max_element(ms.begin(), ms.end());
}

double p90Of(std::vector<double> ms) {
    if (ms.empty()) return 0;
    std::sort(ms.begin(), ms.end());
    return ms[std::min(ms.size() - 1, static_cast<std::size_t>(static_cast<double>(ms.size()) * 0.9))];
}

// Prints and counts the median, p90 and slowest of `ms` under `name`.
void report(benchmark::State& state, const std::string& name, const char* what,
            const std::vector<double>& ms) {
    const double median = benchsupport::summarise(ms).medianMs;
    std::printf("  %s: %zu, median %.2f ms, p90 %.2f ms, slowest %.2f ms\n", what, ms.size(), median,
                p90Of(ms), slowestOf(ms));
    state.counters[name + "_median_ms"] = median;
    state.counters[name + "_p90_ms"] = p90Of(ms);
    state.counters[name + "_max_ms"] = slowestOf(ms);
}

void WholeHistory(benchmark::State& state) {
    HistoryRepository repository(database);
    const long rssBefore = statusKilobytes("VmRSS");
    for (auto _ : state) {
        std::vector<double> ms;
        std::int64_t removed = 0;
        Clock::time_point setApartEnd;
        const Beside beside = besidePrune([&] {
            // As the application prunes: the kept rows set apart first when
            // most of the history goes, then chunks.
            if (const auto setApart = repository.pruneSetApart(RetentionPolicy::standard(), pruneNow)) {
                removed += setApart->removed;
            }
            setApartEnd = Clock::now();
            for (bool more = true; more;) {
                const auto chunkStart = Clock::now();
                const PruneChunk chunk = repository.pruneChunk(RetentionPolicy::standard(), pruneNow);
                ms.push_back(msSince(chunkStart));
                removed += chunk.removed;
                more = chunk.more;
            }
        });
        const auto end = Clock::now();
        const double seconds = msBetween(beside.pruneStart, end) / 1000.0;
        const double setApartMs = msBetween(beside.pruneStart, setApartEnd);
        const double slowest = slowestOf(ms);
        const benchsupport::Latency latency = benchsupport::summarise(ms);
        const std::vector<double> copyMs = between(beside.copies, beside.pruneStart, end);
        const benchsupport::Latency copies = benchsupport::summarise(copyMs);
        state.counters["chunks"] = static_cast<double>(ms.size());
        state.counters["removed"] = static_cast<double>(removed);
        state.counters["total_s"] = seconds;
        state.counters["chunk_median_ms"] = latency.medianMs;
        state.counters["chunk_p99_ms"] = latency.p99Ms;
        state.counters["chunk_max_ms"] = slowest;
        state.counters["copy_median_ms"] = copies.medianMs;
        state.counters["copy_p99_ms"] = copies.p99Ms;
        state.counters["set_apart_ms"] = setApartMs;
        std::printf(
            "\nWhole history in chunks of %lld: %zu chunks, %lld rows removed in %.1f s; chunk median %.2f "
            "ms, "
            "p99 %.2f ms, slowest %.2f ms\n",
            static_cast<long long>(HistoryRepository::defaultPruneChunkRows), ms.size(),
            static_cast<long long>(removed), seconds, latency.medianMs, latency.p99Ms, slowest);
        std::printf("Setting the kept rows apart: %.0f ms\n", setApartMs);
        std::printf("%zu copies recorded meanwhile: median %.2f ms, p99 %.2f ms, slowest %.2f ms\n",
                    copyMs.size(), copies.medianMs, copies.p99Ms, slowestOf(copyMs));
        // A series in the second before the prune, while setting apart and while draining.
        const auto reportPhases = [&](const std::string& name, const std::vector<Timed>& calls) {
            report(state, name + "_before", "in the second before the prune",
                   between(calls, Clock::time_point::min(), beside.pruneStart));
            report(state, name + "_setting_apart", "while setting apart",
                   between(calls, beside.pruneStart, setApartEnd));
            report(state, name + "_draining", "while draining", between(calls, setApartEnd, end));
        };
        std::printf("A palette show's reads, every 20 ms:\n");
        reportPhases("show", beside.shows);
        std::printf("A settings save flushed to disk, before each show's reads:\n");
        reportPhases("save", beside.saves);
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
    std::filesystem::remove(scratch.parent_path() / "settings.json");
    return 0;
}
