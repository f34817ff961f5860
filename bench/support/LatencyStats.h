#pragma once
// Per-call latencies of a benchmark, for medians and tail percentiles that
// Google Benchmark's per-run means hide.
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <vector>

#include <benchmark/benchmark.h>

namespace benchsupport {

struct Latency {
    double medianMs = 0;
    double p99Ms = 0;
    std::size_t samples = 0;
};

// Median and 99th percentile of per-call milliseconds.
inline Latency summarise(std::vector<double> ms) {
    Latency latency;
    if (ms.empty()) return latency;
    std::sort(ms.begin(), ms.end());
    latency.samples = ms.size();
    latency.medianMs = ms[ms.size() / 2];
    latency.p99Ms =
        ms[std::min(ms.size() - 1, static_cast<std::size_t>(static_cast<double>(ms.size()) * 0.99))];
    return latency;
}

// Runs `prepare` (untimed) and then `call` once per benchmark iteration,
// timing each call, and reports the median and 99th percentile as counters.
template <typename Prepare, typename Call>
Latency measure(benchmark::State& state, Prepare&& prepare, Call&& call) {
    std::vector<double> ms;
    for (auto _ : state) {
        state.PauseTiming();
        prepare();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        call();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    const Latency latency = summarise(std::move(ms));
    state.counters["median_ms"] = latency.medianMs;
    state.counters["p99_ms"] = latency.p99Ms;
    return latency;
}

template <typename Call>
Latency measure(benchmark::State& state, Call&& call) {
    return measure(
        state, [] {}, std::forward<Call>(call));
}

}  // namespace benchsupport
