// Replays the history store fuzzer's seeds and every input it once failed on
// through the fuzz target's own checks (a failed check aborts the program).
#define LLVMFuzzerTestOneInput historyStoreFuzzEntry
#include "fuzz/HistoryStoreFuzz.cpp"
#undef LLVMFuzzerTestOneInput

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

const std::filesystem::path fuzzFolder = std::filesystem::path(__FILE__).parent_path() / "../../../fuzz";

TEST(HistoryStoreFuzzReplayTest, SavedInputsPassTheChecks) {
    std::size_t replayed = 0;
    for (const char* folder : {"seeds/HistoryStoreFuzz", "regressions/HistoryStoreFuzz"}) {
        const auto path = fuzzFolder / folder;
        if (!std::filesystem::is_directory(path)) continue;
        for (const auto& entry : std::filesystem::directory_iterator(path)) {
            if (!entry.is_regular_file() || entry.path().filename().string().starts_with('.')) continue;
            SCOPED_TRACE(entry.path().string());
            std::ifstream file(entry.path(), std::ios::binary);
            const std::string input((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
            EXPECT_NO_THROW(historystorefuzz::check(input));
            ++replayed;
        }
    }
    EXPECT_GE(replayed, 4u);
}

}  // namespace
