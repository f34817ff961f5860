// Replays the fuzzer's seeds and every input it once failed on through the
// fuzz target's own checks (a failed check aborts the test program).
#include "fuzz/SearchQueryFuzz.cpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

const std::filesystem::path fuzzFolder = std::filesystem::path(__FILE__).parent_path() / "../../../fuzz";

TEST(SearchQueryFuzzReplayTest, SavedInputsPassTheChecks)
{
    std::size_t replayed = 0;
    for (const char* folder : {"seeds/SearchQueryFuzz", "regressions/SearchQueryFuzz"}) {
        const std::filesystem::path path = fuzzFolder / folder;
        if (!std::filesystem::is_directory(path)) continue;
        for (const auto& entry : std::filesystem::directory_iterator(path)) {
            if (!entry.is_regular_file() || entry.path().filename().string().starts_with('.')) continue;
            SCOPED_TRACE(entry.path().string());
            std::ifstream file(entry.path(), std::ios::binary);
            const std::string input((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
            EXPECT_NO_THROW(searchqueryfuzz::check(input));
            ++replayed;
        }
    }
    EXPECT_GT(replayed, 0u);
}

TEST(SearchQueryFuzzReplayTest, HostileTextsPassTheChecks)
{
    const std::string hostile[] = {
        std::string(70000, '"'), std::string(5000, '@'), "\xF4\x90\x80\x80" "today",
        std::string("a\0b today", 9), "last", "this \xE2\x80\xA8 week", std::string(3000, '\n'),
        "http://[" + std::string(5000, ':'),
    };
    for (const std::string& text : hostile) EXPECT_NO_THROW(searchqueryfuzz::check(text));
}

}  // namespace
