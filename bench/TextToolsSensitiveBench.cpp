// The sensitive-text detector on texts of 10 KB, 1 MB and 2 MB: ordinary
// prose with a secret or a piece of personal data every few lines, and the
// inputs that once made the search quadratic.
#include <benchmark/benchmark.h>

#include <string>

#include "MarrowdeckCore/TextTools/SensitiveText.h"

namespace {

namespace sensitive = marrowdeck::SensitiveText;

const char* const kLines[] = {
    "The quarterly numbers are in; see the shared folder for the full report.\n",
    "Reach Jane Doe at jane.doe@example.com or +1 (555) 010-9999 before Friday.\n",
    "Deploy notes: the build on 2024-01-15 passed all checks and shipped at noon.\n",
    "export STRIPE_SECRET_KEY=sk_live_4eC39HqLyjWDarjtT1zdp7dc\n",
    "Authorization: Bearer eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxMjM0NTY3ODkwIn0.dozjgNryP4J3jVmNHl0w5N\n",
    "Server 192.168.1.20 answered with request id 123e4567-e89b-12d3-a456-426614174000.\n",
    "Please remember to water the plants and lock the back door when you leave.\n",
    "password: correct horse battery staple\n",
};

std::string prose(std::size_t size) {
    std::string text;
    for (std::size_t i = 0; text.size() < size; ++i) text += kLines[i % std::size(kLines)];
    text.resize(size);
    return text;
}

void run(benchmark::State& state, const std::string& text) {
    for (auto _ : state) benchmark::DoNotOptimize(sensitive::sensitiveRanges(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_SensitiveRangesProse(benchmark::State& state) {
    run(state, prose(static_cast<std::size_t>(state.range(0))));
}
BENCHMARK(BM_SensitiveRangesProse)->Arg(10 << 10)->Arg(1 << 20)->Arg(2 << 20)->Unit(benchmark::kMillisecond);

// One line of address characters without "@": quadratic before the e-mail
// pattern learned to start only where a run starts.
void BM_SensitiveRangesAddressRun(benchmark::State& state) {
    run(state, std::string(static_cast<std::size_t>(state.range(0)), 'a'));
}
BENCHMARK(BM_SensitiveRangesAddressRun)
    ->Arg(10 << 10)
    ->Arg(1 << 20)
    ->Arg(2 << 20)
    ->Unit(benchmark::kMillisecond);

// Many token and phone starts inside one run: quadratic for a plain search.
void BM_SensitiveRangesManyStartsInOneRun(benchmark::State& state) {
    std::string text;
    while (text.size() < static_cast<std::size_t>(state.range(0))) text += "eyJ--1.";
    run(state, text);
}
BENCHMARK(BM_SensitiveRangesManyStartsInOneRun)->Arg(10 << 10)->Arg(2 << 20)->Unit(benchmark::kMillisecond);

// Masking line by line: 100,000 short lines.
void BM_RedactManyLines(benchmark::State& state) {
    std::string text;
    for (int i = 0; i < 100000; ++i) text += kLines[i % std::size(kLines)];
    for (auto _ : state) benchmark::DoNotOptimize(sensitive::redact(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_RedactManyLines)->Unit(benchmark::kMillisecond);

void BM_IsSecretLabel(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(sensitive::isSecretLabel("STRIPE_SECRET_KEY"));
        benchmark::DoNotOptimize(sensitive::isSecretLabel("Meeting notes for Tuesday"));
    }
}
BENCHMARK(BM_IsSecretLabel);

}  // namespace

BENCHMARK_MAIN();
