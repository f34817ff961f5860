#pragma once
// Prints JSON values: formatted with an indent width, or minified.
#include <string>
#include <string_view>

#include "MarrowdeckCore/TextTools/JSONValue.h"

namespace marrowdeck {

class JSONPrinter {
public:
    // Formats with `indentWidth` spaces per level, or minifies (no line breaks
    // and no blanks at all) when `minify` is set.
    JSONPrinter(int indentWidth, bool minify);

    std::string print(const JSONValue& value) const;

    // A JSON string literal for the text: the short escapes, \u00xx for the
    // other control characters, everything else as it is.
    static std::string quote(std::string_view text);
    static void appendQuoted(std::string& out, std::string_view text);

private:
    void append(std::string& out, const JSONValue& value, int depth) const;
    template <typename Items, typename AppendItem>
    void appendContainer(std::string& out, char open, char close, const Items& items, int depth,
                         AppendItem appendItem) const;
    void appendIndent(std::string& out, int depth) const;

    std::string unit_;
    std::string_view lineBreak_;
    std::string_view separator_;
};

}  // namespace marrowdeck
