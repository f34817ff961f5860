// Replays the seeds of the calendar's fuzz targets and every input they once
// failed on through the targets' own checks (a failed check aborts).
#include <gtest/gtest.h>

#include "fuzz/GoogleCalendarAnswerChecks.h"
#include "fuzz/LoopbackRequestChecks.h"
#include "support/FuzzInputs.h"

namespace {

TEST(CalendarFuzzReplayTest, SavedInputsPassTheChecks) {
    const struct {
        const char* target;
        void (*check)(std::string_view);
    } targets[] = {
        {"GoogleCalendarAnswerFuzz", fuzzchecks::checkGoogleCalendarAnswer},
        {"LoopbackRequestFuzz", fuzzchecks::checkLoopbackRequest},
    };
    for (const auto& target : targets) {
        const auto inputs = testsupport::savedFuzzInputs(target.target);
        EXPECT_FALSE(inputs.empty()) << target.target;
        for (const auto& input : inputs) {
            SCOPED_TRACE(input.name);
            target.check(input.bytes);
        }
    }
}

}  // namespace
