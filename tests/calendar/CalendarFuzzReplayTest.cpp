// Replays the seeds of the calendar's fuzz targets and every input they once
// failed on through the targets' own checks (a failed check aborts).
#include <gtest/gtest.h>

#include "fuzz/GoogleCalendarAnswerChecks.h"
#include "fuzz/LoopbackRequestChecks.h"
#include "support/FuzzInputs.h"

namespace {

TEST(CalendarFuzzReplayTest, SavedInputsPassTheChecks) {
    testsupport::replaySavedFuzzInputs({
        {"GoogleCalendarAnswerFuzz", fuzzchecks::checkGoogleCalendarAnswer},
        {"LoopbackRequestFuzz", fuzzchecks::checkLoopbackRequest},
    });
}

}  // namespace
