/*
 * Writes a JSONValue as text, either indented or minified. The constructor reduces that choice to
 * three strings, so the same code serves both layouts. append walks the tree recursively, and
 * appendContainer lays out arrays and objects through a callback that writes one item. Everything
 * is appended to a single output string, and depth travels as an argument, so printing changes no
 * printer state.
 */
#include "MarrowdeckCore/TextTools/JSONPrinter.h"

#include <algorithm>

#include "MarrowdeckCore/Common/Unicode.h"

namespace marrowdeck {

// A negative width counts as 0. Width 0 without minify still breaks lines and puts a space after
// the colon.
JSONPrinter::JSONPrinter(int indentWidth, bool minify)
    : unit_(minify ? 0 : static_cast<std::size_t>(std::max(indentWidth, 0)), ' '),
      lineBreak_(minify ? "" : "\n"),
      separator_(minify ? ":" : ": ") {}

std::string JSONPrinter::print(const JSONValue& value) const {
    std::string out;
    append(out, value, 0);
    return out;
}

void JSONPrinter::append(std::string& out, const JSONValue& value, int depth) const {
    switch (value.kind()) {
        case JSONValue::Kind::string:
            appendQuoted(out, value.text());
            return;
        case JSONValue::Kind::number:
            // Number text is written as stored, with no reformatting or check.
            out += value.text();
            return;
        case JSONValue::Kind::boolean:
            out += value.boolValue() ? "true" : "false";
            return;
        case JSONValue::Kind::null:
            out += "null";
            return;
        case JSONValue::Kind::array:
            appendContainer(out, '[', ']', value.elements(), depth,
                            [&](const JSONValue& element) { append(out, element, depth + 1); });
            return;
        case JSONValue::Kind::object:
            appendContainer(out, '{', '}', value.members(), depth, [&](const JSONMember& member) {
                appendQuoted(out, member.key);
                out += separator_;
                append(out, member.value, depth + 1);
            });
            return;
    }
}

// The depth is that of the container itself: items go one level deeper and the closing bracket
// returns to it. With width 2, an array [1] at depth 1 puts 1 behind four spaces and "]" behind
// two. The opening bracket gets no indent because the caller has already placed it.
template <typename Items, typename AppendItem>
void JSONPrinter::appendContainer(std::string& out, char open, char close, const Items& items, int depth,
                                  AppendItem appendItem) const {
    // Without this case an empty container would be split over two lines when indenting.
    if (items.empty()) {
        out += open;
        out += close;
        return;
    }
    out += open;
    out += lineBreak_;
    for (std::size_t i = 0; i < items.size(); ++i) {
        appendIndent(out, depth + 1);
        appendItem(items[i]);
        // The comma goes between items only, since JSON allows none after the last.
        if (i + 1 < items.size()) out += ',';
        out += lineBreak_;
    }
    appendIndent(out, depth);
    out += close;
}

void JSONPrinter::appendIndent(std::string& out, int depth) const {
    if (unit_.empty()) return;
    for (int i = 0; i < depth; ++i) out += unit_;
}

std::string JSONPrinter::quote(std::string_view text) {
    std::string out;
    appendQuoted(out, text);
    return out;
}

void JSONPrinter::appendQuoted(std::string& out, std::string_view text) {
    // Only ASCII needs escaping, so valid UTF-8 can be walked byte by byte;
    // malformed bytes are repaired first so the literal is always valid.
    std::string repaired;
    // text may be redirected to repaired, which is declared outside this block so that it outlives
    // the loop below.
    if (!unicode::isValidUtf8(text)) {
        repaired = unicode::repairUtf8(text);
        text = repaired;
    }
    static constexpr char hex[] = "0123456789abcdef";
    // Room for the text and two quotes; escapes can still make the string grow.
    out.reserve(out.size() + text.size() + 2);
    out += '"';
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        switch (byte) {
            case '\b':
                out += "\\b";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\r':
                out += "\\r";
                break;
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            default:
                if (byte < 0x20) {
                    out += "\\u00";
                    out += hex[byte >> 4];
                    out += hex[byte & 0xF];
                } else {
                    out += c;
                }
        }
    }
    out += '"';
}

}  // namespace marrowdeck
