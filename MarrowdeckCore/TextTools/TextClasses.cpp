#include "MarrowdeckCore/TextTools/TextClasses.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include "MarrowdeckCore/Common/Unicode.h"

namespace marrowdeck::textclasses {

bool isBlank(char32_t c) { return c == '\t' || u_charType(static_cast<UChar32>(c)) == U_SPACE_SEPARATOR; }

bool isWhitespaceOrNewline(char32_t c) { return unicode::isWhitespace(c); }

bool isPunctuation(char32_t c) { return u_ispunct(static_cast<UChar32>(c)); }

bool isLineBreak(char32_t c) { return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029; }

std::string_view trimBlanks(std::string_view text) { return trim(text, isBlank); }

std::vector<std::string_view> split(std::string_view text, std::string_view separator) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (;;) {
        const std::size_t found = text.find(separator, start);
        if (found == std::string_view::npos) break;
        pieces.push_back(text.substr(start, found - start));
        start = found + separator.size();
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    std::size_t offset = 0;
    while (offset < text.size()) {
        const std::size_t at = offset;
        const auto byte = static_cast<unsigned char>(text[offset]);
        // Only these lead bytes can begin a line break; skip the rest quickly.
        if (byte > 0x0D && byte != 0xC2 && byte != 0xE2) {
            ++offset;
            continue;
        }
        if (isLineBreak(nextCodePoint(text, offset))) {
            lines.push_back(text.substr(start, at - start));
            start = offset;
        }
    }
    lines.push_back(text.substr(start));
    return lines;
}

std::vector<std::string_view> words(std::string_view text) {
    std::vector<std::string_view> pieces;
    std::size_t offset = 0;
    std::size_t start = std::string_view::npos;
    while (offset < text.size()) {
        const std::size_t at = offset;
        if (isBlank(nextCodePoint(text, offset))) {
            if (start != std::string_view::npos) pieces.push_back(text.substr(start, at - start));
            start = std::string_view::npos;
        } else if (start == std::string_view::npos) {
            start = at;
        }
    }
    if (start != std::string_view::npos) pieces.push_back(text.substr(start));
    return pieces;
}

std::size_t spaceSeparatedWordCount(std::string_view text) {
    std::size_t count = 0;
    bool inWord = false;
    for (const char c : text) {
        if (c == ' ') {
            inWord = false;
        } else if (!inWord) {
            inWord = true;
            ++count;
        }
    }
    return count;
}

std::size_t characterCount(std::string_view text) {
    // ASCII clusters are single bytes except CR LF; only other text needs
    // ICU's break rules.
    std::size_t crlf = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte >= 0x80) return unicode::graphemeCount(text);
        if (byte == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++crlf;
    }
    return text.size() - crlf;
}

char32_t nextCodePoint(std::string_view text, std::size_t& offset) {
    const auto byte = static_cast<unsigned char>(text[offset]);
    if (byte < 0x80) {
        ++offset;
        return byte;
    }
    // A well-formed sequence is at most four bytes, so a small window keeps
    // ICU's 32-bit offsets safe on any text length.
    const std::size_t window = std::min<std::size_t>(text.size() - offset, 4);
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data() + offset);
    int32_t i = 0;
    UChar32 c;
    U8_NEXT(bytes, i, static_cast<int32_t>(window), c);
    offset += static_cast<std::size_t>(i);
    return c < 0 ? 0xFFFD : static_cast<char32_t>(c);
}

char32_t previousCodePoint(std::string_view text, std::size_t& offset) {
    const auto byte = static_cast<unsigned char>(text[offset - 1]);
    if (byte < 0x80) {
        --offset;
        return byte;
    }
    const std::size_t window = std::min<std::size_t>(offset, 4);
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data() + offset - window);
    auto i = static_cast<int32_t>(window);
    UChar32 c;
    U8_PREV(bytes, 0, i, c);
    offset -= window - static_cast<std::size_t>(i);
    return c < 0 ? 0xFFFD : static_cast<char32_t>(c);
}

std::string replaceAll(std::string_view text, std::string_view needle, std::string_view replacement) {
    std::string result;
    if (needle.empty()) return std::string(text);
    std::size_t start = 0;
    for (;;) {
        const std::size_t found = text.find(needle, start);
        if (found == std::string_view::npos) break;
        result.append(text.substr(start, found - start));
        result.append(replacement);
        start = found + needle.size();
    }
    result.append(text.substr(start));
    return result;
}

}  // namespace marrowdeck::textclasses
