// How long the palette waits on the time parser: it runs on every query, so
// typical short queries must cost microseconds, and pasted megabytes must be
// turned away quickly.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "MarrowdeckCore/TextTools/TimeConversion.h"

using marrowdeck::TimeConversion;

namespace {

const TimeConversion::Clock::time_point kNow{std::chrono::seconds{1721044800}};  // 2024-07-15 12:00 UTC

const std::vector<std::string>& typicalQueries() {
    static const std::vector<std::string> queries = {
        "3pm est", "14:30 dublin",        "noon pst",      "9am new york", "time in tokyo",
        "est",     "what time is it now", "invoice march", "github.com",   "3 est",
        "3pmest",  "14:30 amsterdam",
    };
    return queries;
}

void BM_ParseTypical(benchmark::State& state) {
    const std::string& query = typicalQueries()[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(query);
    for (auto _ : state) benchmark::DoNotOptimize(TimeConversion::parse(query, kNow, "Europe/Berlin"));
}
BENCHMARK(BM_ParseTypical)->DenseRange(0, 11);

// A long text: many short lines, as a pasted log or list would be.
void BM_ParseLongLines(benchmark::State& state) {
    std::string text;
    while (text.size() < static_cast<std::size_t>(state.range(0))) text += "meeting at 3pm est\n";
    text.resize(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(TimeConversion::parse(text, kNow, "Europe/Berlin"));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_ParseLongLines)->Arg(10 << 10)->Arg(1 << 20)->Arg(2 << 20);

// The worst case for the length check: a short time whose last character
// carries megabytes of combining marks, so the whole text is read.
void BM_ParseOneHugeCharacter(benchmark::State& state) {
    std::string text = "3pm e";
    while (text.size() < static_cast<std::size_t>(state.range(0))) text += "\u0301";
    for (auto _ : state) benchmark::DoNotOptimize(TimeConversion::parse(text, kNow, "Europe/Berlin"));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_ParseOneHugeCharacter)->Arg(10 << 10)->Arg(1 << 20)->Arg(2 << 20);

void BM_ZoneAbbreviation(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(TimeConversion::zoneAbbreviation("Europe/London", kNow));
}
BENCHMARK(BM_ZoneAbbreviation);

}  // namespace

BENCHMARK_MAIN();
