/*
 * Converts text to and from percent-escapes one byte at a time, so a multi-byte character becomes
 * several escapes that only form valid text again once all are joined.
 */
#include "MarrowdeckCore/TextTools/PercentEncoding.h"

#include <cstring>

#include "MarrowdeckCore/Common/Unicode.h"

namespace marrowdeck::percentencoding {
namespace {

bool isAllowed(unsigned char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
    // strchr also matches the terminating NUL, so without the zero test a NUL byte would pass
    // unescaped.
    return c != 0 && std::strchr("-._~!$'()*,;:@/", c) != nullptr;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string encode(std::string_view text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string result;
    result.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (isAllowed(byte)) {
            result += c;
        } else {
            result += '%';
            // The unsigned byte keeps both indexes within 0 to 15: 0xE9 gives 14 and 9, hence
            // "%E9".
            result += hex[byte >> 4];
            result += hex[byte & 0xF];
        }
    }
    return result;
}

std::optional<std::string> decode(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            result += text[i];
            continue;
        }
        // "%4" fails here (2 >= 2), while "%41" passes (2 < 3) and yields 4 * 16 + 1 = 65, "A".
        if (i + 2 >= text.size()) return std::nullopt;
        const int high = hexValue(text[i + 1]);
        const int low = hexValue(text[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        result += static_cast<char>(high * 16 + low);
        i += 2;
    }
    // Checked on the whole result, since "%C3" alone is invalid but "%C3%A9" is one character.
    if (!unicode::isValidUtf8(result)) return std::nullopt;
    return result;
}

}  // namespace marrowdeck::percentencoding
