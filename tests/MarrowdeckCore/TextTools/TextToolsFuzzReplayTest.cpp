// Replays the seeds of the text-tool fuzz targets and every input they once
// failed on through the targets' own checks (a failed check aborts).
#include <gtest/gtest.h>

#include "fuzz/ColorValueChecks.h"
#include "fuzz/ContactsToCSVChecks.h"
#include "fuzz/JSONParserChecks.h"
#include "fuzz/LocalActionChecks.h"
#include "fuzz/SensitiveTextChecks.h"
#include "fuzz/TimeConversionChecks.h"
#include "support/FuzzInputs.h"

namespace {

TEST(TextToolsFuzzReplayTest, SavedInputsPassTheChecks) {
    testsupport::replaySavedFuzzInputs({
        {"SensitiveTextFuzz", fuzzchecks::checkSensitiveText},
        {"ColorValueFuzz", fuzzchecks::checkColorValue},
        {"TimeConversionFuzz", fuzzchecks::checkTimeConversion},
        {"JSONParserFuzz", fuzzchecks::checkJSONParser},
        {"ContactsToCSVFuzz", fuzzchecks::checkContactsToCSV},
        {"LocalActionFuzz", fuzzchecks::checkLocalAction},
    });
}

}  // namespace
