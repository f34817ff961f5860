// Feeds arbitrary bytes to the reading of Google Calendar's answers.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/GoogleCalendarAnswerChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzchecks::checkGoogleCalendarAnswer(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
