// Feeds arbitrary bytes to the local transforms; the first byte picks the
// action.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/LocalActionChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzchecks::checkLocalAction(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
