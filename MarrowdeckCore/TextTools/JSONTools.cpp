/*
 * Reads JSON text into a JSONValue and turns that value into formatted text, minified text or a
 * list of key paths. format and minify parse first and then share render, while keyPaths parses
 * and hands the tree to a KeyPathWalker. A parse error passes through these calls unchanged.
 * looksLikeJSON takes no part in that flow: it inspects just the two ends of the trimmed text, so
 * a true result does not promise that parse will succeed.
 */
#include "MarrowdeckCore/TextTools/JSONTools.h"

#include <unordered_set>

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include "MarrowdeckCore/Common/Unicode.h"
#include "MarrowdeckCore/TextTools/JSONParser.h"
#include "MarrowdeckCore/TextTools/JSONPrinter.h"

namespace marrowdeck {
namespace {

// Keys that read as identifiers get dotted paths; the rest are bracketed.
bool isIdentifier(std::string_view key) {
    // ASCII letters, digits and underscores pass, with no digit in front: "user_id" is dotted,
    // while "2fa", "first name" and the empty key are bracketed.
    if (key.empty()) return false;
    const auto isStart = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    if (!isStart(key.front())) return false;
    for (const char c : key.substr(1)) {
        if (!isStart(c) && !(c >= '0' && c <= '9')) return false;
    }
    return true;
}

// Walks the tree depth first and records a path for each object member, parents before children.
// Array elements share one "[*]" step and add no entry of their own, so {"a":[{"b":1},{"b":2}]}
// from "$" gives $.a and $.a[*].b. A root without members below it gives an empty list.
class KeyPathWalker {
public:
    void walk(const JSONValue& value, const std::string& path) {
        if (value.isArray()) {
            const std::string elementPath = path + "[*]";
            for (const JSONValue& element : value.elements()) walk(element, elementPath);
            return;
        }
        if (!value.isObject()) return;
        for (const JSONMember& member : value.members()) {
            std::string memberPath = path;
            if (isIdentifier(member.key)) {
                memberPath += '.';
                memberPath += member.key;
            } else {
                // Quoting keeps a key that holds a dot apart from nesting: the key a.b becomes
                // $["a.b"], not $.a.b.
                memberPath += '[';
                JSONPrinter::appendQuoted(memberPath, member.key);
                memberPath += ']';
            }
            if (seen_.insert(memberPath).second) paths_.push_back(memberPath);
            walk(member.value, memberPath);
        }
    }

    std::vector<std::string> take() { return std::move(paths_); }

private:
    std::vector<std::string> paths_;
    std::unordered_set<std::string> seen_;
};

// Whether the ASCII bracket at the start (or end) of the trimmed text is a
// character of its own rather than the base of a longer grapheme cluster.
bool standsAlone(std::string_view trimmed, bool atStart) {
    if (trimmed.size() == 1) return true;
    if (atStart) return unicode::graphemePrefixLength(trimmed, 1) == 1;
    const auto* bytes = reinterpret_cast<const uint8_t*>(trimmed.data());
    // Eight bytes back from the final bracket are enough, since a UTF-8 code point takes at most
    // four. The window also keeps the int32_t offset small however long the text is. An ill-formed
    // sequence makes `previous` negative, which counts as standing alone.
    int32_t offset = static_cast<int32_t>(std::min<std::size_t>(trimmed.size() - 1, 8));
    const uint8_t* window = bytes + (trimmed.size() - 1) - offset;
    UChar32 previous;
    U8_PREV(window, 0, offset, previous);
    // Only a prepending mark before it can pull a final bracket into its cluster.
    return previous < 0 || u_getIntPropertyValue(previous, UCHAR_GRAPHEME_CLUSTER_BREAK) != U_GCB_PREPEND;
}

}  // namespace

JSONValue JSONTools::parse(std::string_view text) {
    JSONParser parser(text);
    return parser.parseDocument();
}

std::string JSONTools::format(std::string_view text, int indentWidth) {
    return render(parse(text), indentWidth, false);
}

std::string JSONTools::minify(std::string_view text) { return render(parse(text), 0, true); }

std::vector<std::string> JSONTools::keyPaths(std::string_view text) {
    const JSONValue root = parse(text);
    KeyPathWalker walker;
    walker.walk(root, "$");
    return walker.take();
}

std::string JSONTools::render(const JSONValue& value, int indentWidth, bool minify) {
    return JSONPrinter(indentWidth, minify).print(value);
}

std::string JSONTools::quote(std::string_view text) { return JSONPrinter::quote(text); }

bool JSONTools::looksLikeJSON(std::string_view text) {
    const std::string_view trimmed = unicode::trimWhitespace(text);
    if (trimmed.empty()) return false;
    const char first = trimmed.front();
    const char last = trimmed.back();
    if (!((first == '{' && last == '}') || (first == '[' && last == ']'))) return false;
    if (trimmed.size() == 1) return false;
    return standsAlone(trimmed, true) && standsAlone(trimmed, false);
}

}  // namespace marrowdeck
