// Feeds arbitrary bytes to the sign-in's loopback listener as a request head.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/LoopbackRequestChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzchecks::checkLoopbackRequest(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
