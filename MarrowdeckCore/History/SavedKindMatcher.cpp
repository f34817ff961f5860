#include "MarrowdeckCore/History/SavedKindMatcher.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include <unicode/uniset.h>
#include <unicode/utf8.h>

#include "MarrowdeckCore/Common/Unicode.h"
#include "MarrowdeckCore/TextTools/EmailClasses.h"

namespace marrowdeck::savedkindmatcher {
namespace {

constexpr std::size_t npos = std::string_view::npos;

// A domain's label, closed over case as the pattern was.
const icu::UnicodeSet& labelClass() {
    static const std::unique_ptr<icu::UnicodeSet> set = unicode::caseInsensitiveClass(u"[a-z0-9\\-]");
    return *set;
}

// Decodes the code point at `offset` and moves past it; invalid bytes read
// as U+FFFD, as they do for the regular-expression engine.
char32_t nextCodePoint(std::string_view text, std::size_t& offset) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data() + offset);
    const auto length = static_cast<int32_t>(std::min<std::size_t>(text.size() - offset, 4));
    int32_t index = 0;
    UChar32 c = 0;
    U8_NEXT(bytes, index, length, c);
    offset += static_cast<std::size_t>(index);
    return c < 0 ? U'\uFFFD' : static_cast<char32_t>(c);
}

bool in(const icu::UnicodeSet& set, char32_t c) { return set.contains(static_cast<UChar32>(c)); }

// End of the run of `set` characters that starts at `offset`; `count` gets
// the number of characters in it.
std::size_t runEnd(std::string_view text, std::size_t offset, const icu::UnicodeSet& set,
                   std::size_t* count = nullptr) {
    std::size_t characters = 0;
    while (offset < text.size()) {
        std::size_t next = offset;
        if (!in(set, nextCodePoint(text, next))) break;
        offset = next;
        ++characters;
    }
    if (count) *count = characters;
    return offset;
}

bool endsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// "$" outside multi-line mode also matches before one line break that ends
// the text (CR LF counting as one); no class of either pattern holds a line
// break, so only the text before it can match.
std::string_view beforeFinalLineBreak(std::string_view text) {
    for (const std::string_view lineBreak : {"\r\n", "\n", "\v", "\f", "\r", "\u0085", "\u2028", "\u2029"}) {
        if (endsWith(text, lineBreak)) return text.substr(0, text.size() - lineBreak.size());
    }
    return text;
}

bool hasNoWhiteSpace(std::string_view text) {
    std::size_t offset = 0;
    while (offset < text.size()) {
        if (unicode::isWhitespace(nextCodePoint(text, offset))) return false;
    }
    return true;
}

}  // namespace

bool isEmailAddress(std::string_view whole) {
    const std::string_view text = beforeFinalLineBreak(whole);
    const std::size_t localEnd = runEnd(text, 0, emailclasses::local());
    if (localEnd == 0 || localEnd == text.size() || text[localEnd] != '@') return false;
    const std::size_t domainStart = localEnd + 1;
    if (runEnd(text, domainStart, emailclasses::domain()) != text.size()) return false;
    // Letters hold no dot, so the top level follows the last dot, which needs
    // a domain character before it.
    const std::size_t dot = text.rfind('.');
    if (dot == npos || dot <= domainStart) return false;
    std::size_t letters = 0;
    return runEnd(text, dot + 1, emailclasses::letter(), &letters) == text.size() && letters >= 2;
}

bool isBareDomain(std::string_view whole) {
    // A leading "www." changes nothing: "www" is a label of its own.
    const std::string_view text = beforeFinalLineBreak(whole);
    const icu::UnicodeSet& label = labelClass();
    std::size_t offset = 0;
    std::size_t labels = 0;
    for (;;) {
        const std::size_t end = runEnd(text, offset, label);
        if (end == offset) return false;
        ++labels;
        offset = end;
        if (offset == text.size() || text[offset] != '.') break;
        ++offset;
    }
    if (labels < 2) return false;
    if (offset == text.size()) return true;
    return text[offset] == '/' && hasNoWhiteSpace(text.substr(offset + 1));
}

}  // namespace marrowdeck::savedkindmatcher
