// The text tools on 10 KB, 1 MB and 2 MB of typical text, and on the hostile
// inputs that used to take quadratic time.
#include <benchmark/benchmark.h>

#include <string>

#include "MarrowdeckCore/TextTools/ContactsToCSV.h"
#include "MarrowdeckCore/TextTools/JSONTools.h"
#include "MarrowdeckCore/TextTools/LocalAction.h"

using marrowdeck::ContactsToCSV;
using marrowdeck::JSONTools;
using marrowdeck::LocalAction;
using marrowdeck::TransformError;

namespace {

std::string jsonText(std::size_t size) {
    std::string text = "[";
    for (int i = 0; text.size() < size; ++i) {
        if (i > 0) text += ",";
        text += "{\"id\": " + std::to_string(i) + ", \"name\": \"Person " + std::to_string(i) +
                " \\u00e9\", \"score\": 1.50e2, \"tags\": [\"a\", \"b\"], \"ok\": true, \"nested\": {\"x\": "
                "null}}";
    }
    return text + "]";
}

std::string contactsText(std::size_t size) {
    std::string text;
    for (int i = 0; text.size() < size; ++i) {
        const std::string n = std::to_string(i);
        text += "Jane Doe" + n + "\njane" + n + "@example.com\n+1 (555) 123-" +
                std::to_string(1000 + i % 9000) + "\nEngineer at Acme\n\n";
    }
    return text;
}

std::string proseText(std::size_t size) {
    static const char* words[] = {"the",  "Quick", "brown", "fox", "10", "jumps",
                                  "über", "the",   "lazy",  "dog", "9"};
    std::string text;
    for (int i = 0; text.size() < size; ++i) {
        text += words[i % 11];
        text += (i % 9 == 8) ? "\n" : (i % 5 == 4 ? "  \t" : " ");
    }
    return text;
}

std::string repeated(const std::string& piece, std::size_t size) {
    std::string text;
    while (text.size() < size) text += piece;
    return text;
}

void runAction(benchmark::State& state, LocalAction action, const std::string& text) {
    for (auto _ : state) {
        try {
            benchmark::DoNotOptimize(action.run(text));
        } catch (const TransformError&) {
            // Refusing an input is the work being timed here, as much as a
            // result: the refusal's cost belongs in the figure.
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_JSONParse(benchmark::State& state) {
    const std::string text = jsonText(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(JSONTools::parse(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_JSONPrint(benchmark::State& state) {
    const auto value = JSONTools::parse(jsonText(static_cast<std::size_t>(state.range(0))));
    for (auto _ : state) benchmark::DoNotOptimize(JSONTools::render(value, 2, state.range(1) != 0));
}

void BM_ContactsToCSV(benchmark::State& state) {
    const std::string text = contactsText(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(ContactsToCSV::csv(ContactsToCSV::contacts(text), true));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_Action(benchmark::State& state) {
    const LocalAction action = LocalAction::allCases()[static_cast<std::size_t>(state.range(0))];
    const auto size = static_cast<std::size_t>(state.range(1));
    state.SetLabel(std::string(action.rawValue()));
    const std::string text = action.value() <= LocalAction::jsonKeyPaths ? jsonText(size)
                             : action == LocalAction::contactsToCSV      ? contactsText(size)
                                                                         : proseText(size);
    runAction(state, action, text);
}

void BM_Suggested(benchmark::State& state) {
    const std::string text = contactsText(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(LocalAction::suggested(text));
}

// One line of `size` bytes of pieces, each made by `piece` from its number.
template <typename Piece>
std::string numbered(Piece piece, std::size_t size) {
    std::string text;
    for (std::size_t i = 0; text.size() < size; ++i) text += piece(std::to_string(i));
    return text;
}

// 2 MB inputs that drive backtracking patterns into their worst case, and
// lines of many different values for the contacts reader to blank.
const std::pair<const char*, std::string>& hostile(std::size_t index) {
    constexpr std::size_t size = 2 * 1024 * 1024;
    static const std::vector<std::pair<const char*, std::string>> inputs = {
        {"one long word", repeated("a", size)},
        {"address characters without @", repeated("ab.c-d_e%f+g'", size)},
        {"address characters with one @", repeated("ab.c-d_e%f+g'", size) + "@"},
        {"long name before <", repeated("Jane Doe ", size) + "<"},
        {"digit runs", repeated("1 - ", size)},
        {"many parts", repeated("a,", size)},
        {"many addresses", repeated("a@b.cc ", size)},
        {"many named addresses", repeated("A B <a@b.cc>, ", size)},
        {"100,000 short lines", repeated("Person 1 <p1@x.io>\n", 100'000 * 19)},
        {"many different addresses", numbered([](const std::string& n) { return "a" + n + "@x.io "; }, size)},
        {"addresses inside longer ones",
         numbered([](const std::string& n) { return "ann" + n + "@x.io Marie-Joann" + n + "@x.io "; }, size)},
    };
    return inputs[index];
}

void BM_HostileSuggested(benchmark::State& state) {
    const auto& [name, text] = hostile(static_cast<std::size_t>(state.range(0)));
    state.SetLabel(name);
    for (auto _ : state) benchmark::DoNotOptimize(LocalAction::suggested(text));
}

void BM_HostileContacts(benchmark::State& state) {
    const auto& [name, text] = hostile(static_cast<std::size_t>(state.range(0)));
    state.SetLabel(name);
    runAction(state, LocalAction::contactsToCSV, text);
}

constexpr int64_t sizes[] = {10 * 1024, 1024 * 1024, 2 * 1024 * 1024};

void sized(benchmark::internal::Benchmark* b) {
    for (const int64_t size : sizes) b->Arg(size);
}

void printerArgs(benchmark::internal::Benchmark* b) {
    for (const int64_t size : sizes) {
        b->Args({size, 0});
        b->Args({size, 1});
    }
}

void actionArgs(benchmark::internal::Benchmark* b) {
    for (int64_t action = 0; action < static_cast<int64_t>(LocalAction::caseCount); ++action) {
        for (const int64_t size : sizes) b->Args({action, size});
    }
}

}  // namespace

BENCHMARK(BM_JSONParse)->Apply(sized)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JSONPrint)->Apply(printerArgs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContactsToCSV)->Apply(sized)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Action)->Apply(actionArgs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Suggested)->Apply(sized)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HostileSuggested)->DenseRange(0, 10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HostileContacts)->DenseRange(0, 10)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
