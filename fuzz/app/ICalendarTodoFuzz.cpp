// Feeds arbitrary bytes to the reminder-file reader.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/ICalendarTodoChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzchecks::checkICalendarTodo(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
