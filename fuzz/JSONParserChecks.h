#pragma once
// What the JSON tools must satisfy for any bytes: the text either parses or
// fails with a placed JSONParseError, whatever parses prints to text that
// parses back to the same value, and any text survives quoting. Shared by the
// fuzz target and the replay test; a failed check aborts.
#include <cstdlib>
#include <string_view>

#include "MarrowdeckCore/Common/Unicode.h"
#include "MarrowdeckCore/TextTools/JSONTools.h"

namespace fuzzchecks {

inline void checkJSONParser(std::string_view text) {
    using marrowdeck::JSONTools;
    JSONTools::looksLikeJSON(text);
    if (JSONTools::parse(JSONTools::quote(text)) !=
        marrowdeck::JSONValue::string(marrowdeck::unicode::repairUtf8(text))) {
        std::abort();
    }
    try {
        const auto value = JSONTools::parse(text);
        if (JSONTools::parse(JSONTools::render(value, 2, false)) != value) std::abort();
        if (JSONTools::parse(JSONTools::render(value, 0, true)) != value) std::abort();
        JSONTools::keyPaths(text);
    } catch (const marrowdeck::JSONParseError& error) {
        if (error.line() < 1 || error.column() < 1 || error.message().empty()) std::abort();
    }
}

}  // namespace fuzzchecks
