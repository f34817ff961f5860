// Replays the history store fuzzer's seeds and every input it once failed on
// through the fuzz target's own checks (a failed check aborts the program).
#define LLVMFuzzerTestOneInput historyStoreFuzzEntry
#include "fuzz/HistoryStoreFuzz.cpp"
#undef LLVMFuzzerTestOneInput

#include <gtest/gtest.h>

#include "support/FuzzInputs.h"

namespace {

TEST(HistoryStoreFuzzReplayTest, SavedInputsPassTheChecks) {
    const auto inputs = testsupport::savedFuzzInputs("HistoryStoreFuzz");
    EXPECT_GE(inputs.size(), 4u);
    for (const auto& input : inputs) {
        SCOPED_TRACE(input.name);
        EXPECT_NO_THROW(historystorefuzz::check(input.bytes));
    }
}

}  // namespace
