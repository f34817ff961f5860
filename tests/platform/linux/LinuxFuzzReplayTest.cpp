// Replays the seeds of the fuzz targets over files other programs write and
// every input they once failed on through the targets' own checks (a failed
// check aborts).
#include <gtest/gtest.h>

#include "fuzz/ICalendarTodoChecks.h"
#include "fuzz/PreferencesFileChecks.h"
#include "support/FuzzInputs.h"

namespace {

TEST(LinuxFuzzReplayTest, SavedInputsPassTheChecks) {
    const struct {
        const char* target;
        void (*check)(std::string_view);
    } targets[] = {
        {"ICalendarTodoFuzz", fuzzchecks::checkICalendarTodo},
        {"PreferencesFileFuzz", fuzzchecks::checkPreferencesFile},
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
