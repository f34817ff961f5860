// Any bytes either parse or fail with JSONParseError; whatever parses prints
// to text that parses back to the same value.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "MarrowdeckCore/Common/Unicode.h"
#include "MarrowdeckCore/TextTools/JSONTools.h"

using marrowdeck::JSONParseError;
using marrowdeck::JSONTools;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    JSONTools::looksLikeJSON(text);
    if (JSONTools::parse(JSONTools::quote(text)) != marrowdeck::JSONValue::string(marrowdeck::unicode::repairUtf8(text))) {
        std::abort();
    }
    try {
        const auto value = JSONTools::parse(text);
        if (JSONTools::parse(JSONTools::render(value, 2, false)) != value) std::abort();
        if (JSONTools::parse(JSONTools::render(value, 0, true)) != value) std::abort();
        JSONTools::keyPaths(text);
    } catch (const JSONParseError& error) {
        if (error.line() < 1 || error.column() < 1 || error.message().empty()) std::abort();
    }
    return 0;
}
