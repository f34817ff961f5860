#pragma once
// The JSON tools of the text transforms: a strict parser with line and column
// in its errors, a printer that keeps member order and number text, key paths
// and a cheap "is this JSON?" guess. Pure functions; safe on any thread.
#include <string>
#include <string_view>
#include <vector>

#include "MarrowdeckCore/TextTools/JSONParseError.h"
#include "MarrowdeckCore/TextTools/JSONValue.h"

namespace marrowdeck {

class JSONTools {
public:
    // Each of these throws JSONParseError on a text that is not JSON.
    static JSONValue parse(std::string_view text);
    static std::string format(std::string_view text, int indentWidth);
    static std::string minify(std::string_view text);
    static std::vector<std::string> keyPaths(std::string_view text);

    static std::string render(const JSONValue& value, int indentWidth, bool minify);
    static std::string quote(std::string_view text);

    // True when the trimmed text starts and ends with matching braces or
    // brackets; nothing is parsed.
    static bool looksLikeJSON(std::string_view text);
};

}  // namespace marrowdeck
