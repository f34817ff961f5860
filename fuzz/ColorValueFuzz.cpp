// Feeds arbitrary bytes to the colour parser.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/ColorValueChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzchecks::checkColorValue(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
