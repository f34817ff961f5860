// Replays the fuzzer's seeds and every input it once failed on through the
// fuzz target's own checks (a failed check aborts the test program).
#include "fuzz/SearchQueryFuzz.cpp"

#include <gtest/gtest.h>

#include "support/FuzzInputs.h"

namespace {

TEST(SearchQueryFuzzReplayTest, SavedInputsPassTheChecks) {
    const auto inputs = testsupport::savedFuzzInputs("SearchQueryFuzz");
    EXPECT_FALSE(inputs.empty());
    for (const auto& input : inputs) {
        SCOPED_TRACE(input.name);
        EXPECT_NO_THROW(searchqueryfuzz::check(input.bytes));
    }
}

TEST(SearchQueryFuzzReplayTest, HostileTextsPassTheChecks) {
    const std::string hostile[] = {
        std::string(70000, '"'),
        std::string(5000, '@'),
        "\xF4\x90\x80\x80"
        "today",
        std::string("a\0b today", 9),
        std::string("\0 \0\n", 4),
        "last",
        "this \xE2\x80\xA8 week",
        std::string(3000, '\n'),
        "http://[" + std::string(5000, ':'),
    };
    for (const std::string& text : hostile) EXPECT_NO_THROW(searchqueryfuzz::check(text));
}

}  // namespace
