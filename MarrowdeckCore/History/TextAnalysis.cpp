/*
 * Turns UTF-8 text into words, a line count, a one-line preview and a yes or no on being a link.
 * The text is walked one grapheme cluster at a time and a cluster is judged by its first code
 * point alone, so a CR LF pair is one cluster and one line break. firstLine repairs its input,
 * picks a line and rebuilds it from words. isURL trims, bounds the length and refuses white space
 * before parseURL runs, then judges the scheme and host it reports.
 */
#include "MarrowdeckCore/History/TextAnalysis.h"

#include <algorithm>
#include <optional>

#include "MarrowdeckCore/Common/Unicode.h"

namespace marrowdeck::TextAnalysis {
namespace {

bool isLineBreakScalar(char32_t c) {
    return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029;
}

bool isAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHex(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// RFC 3986 reg-name characters; bytes of non-ASCII characters are accepted as
// if percent-encoded, so international domain names count as hosts.
bool isHostByte(char c) {
    static constexpr std::string_view extra = "-._~!$&'()*+,;=";
    return isAlpha(c) || isDigit(c) || extra.find(c) != std::string_view::npos ||
           static_cast<unsigned char>(c) >= 0x80;
}

bool percentEscapesValid(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') continue;
        // An escape needs two characters after the sign: in "a%4" i is 1 and i + 2 equals the size
        // 3, so it is refused before text[i + 2] is read.
        if (i + 2 >= text.size() || !isHex(text[i + 1]) || !isHex(text[i + 2])) return false;
        i += 2;
    }
    return true;
}

struct ParsedURL {
    std::string scheme;
    bool hasHost = false;
};

// Parses an absolute URL: a valid scheme, an authority with a well-formed
// host and port when "//" follows, and a remainder without control
// characters or characters that can never appear in a link. Characters that
// RFC 3986 wants percent-encoded in paths and queries (such as "|" or "ü")
// are tolerated, as URL parsers that encode them on the fly accept them.
std::optional<ParsedURL> parseURL(std::string_view text) {
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0 || !isAlpha(text[0])) return std::nullopt;
    ParsedURL url;
    for (char c : text.substr(0, colon)) {
        if (!(isAlpha(c) || isDigit(c) || c == '+' || c == '-' || c == '.')) return std::nullopt;
        // Lower case, because isURL compares the scheme with a lower-case list and "HTTPS" has to
        // match too.
        url.scheme.push_back(static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c));
    }
    std::string_view rest = text.substr(colon + 1);
    // A space passes this loop; isURL has turned away text with white space before it calls.
    for (char c : rest) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F || c == '"' || c == '<' || c == '>' || c == '\\') return std::nullopt;
    }
    // Checked over the whole remainder before the host is read, so a '%' accepted in the host
    // below is known to begin a full escape.
    if (!percentEscapesValid(rest)) return std::nullopt;
    if (rest.substr(0, 2) == "//") {
        rest.remove_prefix(2);
        std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
        const std::size_t at = authority.rfind('@');
        std::string_view hostPort = at == std::string_view::npos ? authority : authority.substr(at + 1);
        std::string_view host = hostPort;
        std::string_view port;
        // A bracketed address holds colons of its own, so the port is looked for only after ']':
        // "[::1]:8080" gives the host "[::1]" and the port "8080".
        if (!hostPort.empty() && hostPort[0] == '[') {
            const std::size_t close = hostPort.find(']');
            if (close == std::string_view::npos) return std::nullopt;
            host = hostPort.substr(0, close + 1);
            for (char c : host.substr(1, host.size() - 2)) {
                if (!(isHex(c) || c == ':' || c == '.' || c == 'v' || c == 'V')) return std::nullopt;
            }
            std::string_view after = hostPort.substr(close + 1);
            if (!after.empty() && after[0] != ':') return std::nullopt;
            if (!after.empty()) port = after.substr(1);
        } else {
            const std::size_t portColon = hostPort.rfind(':');
            if (portColon != std::string_view::npos) {
                host = hostPort.substr(0, portColon);
                port = hostPort.substr(portColon + 1);
            }
            for (char c : host) {
                if (!isHostByte(c) && c != '%') return std::nullopt;
            }
        }
        if (!std::all_of(port.begin(), port.end(), isDigit)) return std::nullopt;
        url.hasHost = !host.empty() && host != "[]";
    }
    return url;
}

}  // namespace

bool isWhiteSpaceCharacter(std::string_view character) {
    return !character.empty() && unicode::isWhitespace(unicode::firstCodePoint(character));
}

bool isLineBreakCharacter(std::string_view character) {
    return !character.empty() && isLineBreakScalar(unicode::firstCodePoint(character));
}

std::string_view trimmed(std::string_view text) {
    // Unicode's White_Space set is exactly the categories Zs, Zl and Zp plus
    // tab, LF to CR and NEL: the trimming set of hashes and links.
    return unicode::trimWhitespace(text);
}

bool isBlank(std::string_view text) { return unicode::isBlank(text); }

// start is where the current word begins and offset where the current cluster begins. In "a  b"
// the first space pushes "a", the second finds offset equal to start and pushes nothing, and the
// end pushes "b". The views point into text, which must outlive them.
std::vector<std::string_view> words(std::string_view text) {
    std::vector<std::string_view> result;
    std::size_t start = 0;
    std::size_t offset = 0;
    unicode::forEachGrapheme(text, [&](std::string_view character) {
        if (isWhiteSpaceCharacter(character)) {
            if (offset > start) result.push_back(text.substr(start, offset - start));
            start = offset + character.size();
        }
        offset += character.size();
        return true;
    });
    if (offset > start) result.push_back(text.substr(start, offset - start));
    return result;
}

std::size_t wordCount(std::string_view text) { return words(text).size(); }

std::size_t lineCount(std::string_view text) {
    if (text.empty()) return 0;
    std::size_t breaks = 0;
    unicode::forEachGrapheme(text, [&](std::string_view character) {
        if (isLineBreakCharacter(character)) ++breaks;
        return true;
    });
    return breaks + 1;
}

std::string firstLine(std::string_view text, std::size_t maxLength) {
    // line and the words cut from it are views into this copy, so it has to live until joined is
    // built.
    const std::string valid = unicode::repairUtf8(text);
    std::string_view line;
    std::size_t start = 0;
    std::size_t offset = 0;
    const auto take = [&](std::size_t end) {
        line = unicode::trimSpaces(std::string_view(valid).substr(start, end - start));
        return !isBlank(line);
    };
    bool found = false;
    unicode::forEachGrapheme(valid, [&](std::string_view character) {
        if (isLineBreakCharacter(character)) {
            found = take(offset);
            start = offset + character.size();
        }
        offset += character.size();
        return !found;
    });
    // The last line has no break after it to trigger take, so it is tried here; when it is blank
    // too, the preview is empty.
    if (!found && !take(valid.size())) return {};

    std::string joined;
    for (std::string_view word : words(line)) {
        if (!joined.empty()) joined.push_back(' ');
        joined.append(word);
    }
    // cut is a byte length that ends between characters, so no cluster is split. The mark appended
    // below comes on top of maxLength: 240 characters kept give a preview of 241.
    const std::size_t cut = unicode::graphemePrefixLength(joined, maxLength);
    if (cut == joined.size()) return joined;
    joined.resize(cut);
    joined.append("\xE2\x80\xA6");
    return joined;
}

bool isURL(std::string_view text) {
    const std::string_view candidate = trimmed(text);
    if (candidate.empty()) return false;
    // The length rule comes first so that a huge text is never walked whole.
    if (unicode::graphemePrefixLength(candidate, maxURLLength - 1) < candidate.size()) return false;
    bool hasSpace = false;
    unicode::forEachGrapheme(candidate, [&](std::string_view character) {
        hasSpace = isWhiteSpaceCharacter(character);
        return !hasSpace;
    });
    if (hasSpace) return false;
    const std::optional<ParsedURL> url = parseURL(candidate);
    if (!url) return false;
    static constexpr std::string_view schemes[] = {"http", "https", "ftp", "mailto"};
    if (std::find(std::begin(schemes), std::end(schemes), url->scheme) == std::end(schemes)) return false;
    // "http:x" parses but has no host, so it ends here as no link.
    return url->hasHost || url->scheme == "mailto";
}

}  // namespace marrowdeck::TextAnalysis
