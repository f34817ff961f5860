// Feeds arbitrary bytes to the sensitive-text detector.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/SensitiveTextChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzchecks::checkSensitiveText(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
