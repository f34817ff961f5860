// Replays the seeds of the fuzz targets over files other programs write and
// every input they once failed on through the targets' own checks (a failed
// check aborts).
#include <gtest/gtest.h>

#include "fuzz/ICalendarTodoChecks.h"
#include "fuzz/PreferencesFileChecks.h"
#include "support/FuzzInputs.h"

namespace {

TEST(LinuxFuzzReplayTest, SavedInputsPassTheChecks) {
    testsupport::replaySavedFuzzInputs({
        {"ICalendarTodoFuzz", fuzzchecks::checkICalendarTodo},
        {"PreferencesFileFuzz", fuzzchecks::checkPreferencesFile},
    });
}

}  // namespace
