// Feeds arbitrary bytes to every entry point of the time parser.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/TimeConversionChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    fuzzchecks::checkTimeConversion(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
