// Feeds arbitrary bytes to the JSON parser, printer and key paths.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/JSONParserChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzchecks::checkJSONParser(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
