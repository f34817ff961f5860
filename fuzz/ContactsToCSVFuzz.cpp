// Feeds arbitrary bytes to the contacts reader and its writers.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/ContactsToCSVChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzchecks::checkContactsToCSV(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
