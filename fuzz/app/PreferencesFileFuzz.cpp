// Feeds arbitrary bytes to the preferences file's reader.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/PreferencesFileChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzchecks::checkPreferencesFile(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
