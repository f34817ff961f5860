/*
 * Turns JSON text into a JSONValue in one pass from left to right. parseDocument reads a single
 * value through parseValue, which picks a routine by the first byte; arrays and objects call
 * parseValue again for their contents. They share index_, which each value routine leaves just
 * past what it read, and depth_, which counts the open containers. Errors go through fail, which
 * throws, so callers need no error checks. Neither counter is reset, so a parser serves one
 * document.
 */
#include "MarrowdeckCore/TextTools/JSONParser.h"

#include "MarrowdeckCore/Common/Unicode.h"

namespace marrowdeck {
namespace {

constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

bool isDigit(unsigned char byte) { return byte >= '0' && byte <= '9'; }

int hexValue(unsigned char byte) {
    if (byte >= '0' && byte <= '9') return byte - '0';
    if (byte >= 'a' && byte <= 'f') return byte - 'a' + 10;
    if (byte >= 'A' && byte <= 'F') return byte - 'A' + 10;
    return -1;
}

// The four hex digits at `at`, or -1 when fewer than four remain or one is
// not a hex digit.
long hexQuad(std::string_view bytes, std::size_t at) {
    // Checked up front so that the loop cannot read past the end.
    if (at + 4 > bytes.size()) return -1;
    long value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        const int digit = hexValue(static_cast<unsigned char>(bytes[at + i]));
        if (digit < 0) return -1;
        value = value * 16 + digit;
    }
    return value;
}

// Writes one to four UTF-8 bytes: U+20AC becomes E2 82 AC. The caller must not pass a surrogate,
// which has no valid UTF-8 form; appendEscape replaces lone ones before they get here.
void appendCodePoint(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Copies valid text unchanged and repairs the rest, so malformed input bytes do not fail the
// parse.
void appendRaw(std::string& out, std::string_view run) {
    if (unicode::isValidUtf8(run))
        out.append(run);
    else
        out += unicode::repairUtf8(run);
}

// Both tests are false for the -1 that hexQuad returns on failure, so its result can be passed in
// unchecked.
bool isHighSurrogate(long unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(long unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

// Positions count from after the mark, so it does not shift reported columns.
JSONParser::JSONParser(std::string_view text) : bytes_(text) {
    if (bytes_.substr(0, byteOrderMark.size()) == byteOrderMark) bytes_.remove_prefix(byteOrderMark.size());
}

JSONValue JSONParser::parseDocument() {
    skipWhitespace();
    if (atEnd()) fail("Empty input", index_);
    JSONValue value = parseValue();
    skipWhitespace();
    if (!atEnd()) fail("Unexpected text after the JSON value", index_);
    return value;
}

// Expects whitespace to be skipped already. A string's opening quote is consumed here, because
// parseString starts behind it, while a container's bracket is left for its own routine.
JSONValue JSONParser::parseValue() {
    if (atEnd()) fail("Unexpected end of input", index_);
    const unsigned char byte = peek();
    switch (byte) {
        case '"':
            ++index_;
            return JSONValue::string(parseString());
        case '[':
            return parseArray();
        case '{':
            return parseObject();
        case 't':
            return parseLiteral("true", JSONValue::boolean(true));
        case 'f':
            return parseLiteral("false", JSONValue::boolean(false));
        case 'n':
            return parseLiteral("null", JSONValue::null());
        case '\'':
            fail("Strings must use double quotes", index_);
        default:
            break;
    }
    if (byte == '-' || isDigit(byte)) return parseNumber();
    // A lone byte of a multi-byte character is never a whole character.
    const std::string shown =
        byte < 0x80 ? std::string(1, static_cast<char>(byte)) : std::string(unicode::replacementCharacter);
    fail("Unexpected character '" + shown + "'", index_);
}

// Only the literal's own bytes are compared. In "truex" the literal is accepted and the "x" is
// left for the caller to reject.
JSONValue JSONParser::parseLiteral(std::string_view literal, JSONValue value) {
    if (bytes_.substr(index_, literal.size()) != literal) {
        fail("Invalid literal, expected '" + std::string(literal) + "'", index_);
    }
    index_ += literal.size();
    return value;
}

// Checks the grammar but keeps the source text, so no digits are lost to conversion and "1.0"
// stays distinct from "1".
JSONValue JSONParser::parseNumber() {
    const std::size_t start = index_;
    if (peek() == '-') {
        ++index_;
        if (atEnd()) fail("Invalid number", index_);
    }
    // A leading zero ends the integer part. In "01" the number is "0", and the caller fails on the
    // "1".
    if (peek() == '0') {
        ++index_;
    } else {
        if (!isDigit(peek())) fail("Invalid number", index_);
        while (!atEnd() && isDigit(peek())) ++index_;
    }
    if (!atEnd() && peek() == '.') {
        ++index_;
        if (atEnd() || !isDigit(peek())) fail("Invalid number: digits expected after '.'", index_);
        while (!atEnd() && isDigit(peek())) ++index_;
    }
    if (!atEnd() && (peek() == 'e' || peek() == 'E')) {
        ++index_;
        if (!atEnd() && (peek() == '+' || peek() == '-')) ++index_;
        if (atEnd() || !isDigit(peek())) fail("Invalid number exponent", index_);
        while (!atEnd() && isDigit(peek())) ++index_;
    }
    return JSONValue::number(std::string(bytes_.substr(start, index_ - start)));
}

// Copies unescaped stretches whole, from runStart up to the next quote or backslash. Both are
// ASCII, so a cut never falls inside a multi-byte character.
std::string JSONParser::parseString() {
    std::string out;
    std::size_t runStart = index_;
    while (!atEnd()) {
        const unsigned char byte = peek();
        if (byte == '"') {
            appendRaw(out, bytes_.substr(runStart, index_ - runStart));
            ++index_;
            return out;
        }
        if (byte < 0x20) fail("Unescaped control character in string", index_);
        if (byte == '\\') {
            appendRaw(out, bytes_.substr(runStart, index_ - runStart));
            ++index_;
            appendEscape(out);
            // The next stretch begins behind the escape, whose decoded form is already in out.
            runStart = index_;
            continue;
        }
        ++index_;
    }
    fail("Unterminated string", index_);
}

// Decodes the escape whose backslash was just consumed.
void JSONParser::appendEscape(std::string& out) {
    if (atEnd()) fail("Unterminated string", index_);
    const unsigned char byte = peek();
    switch (byte) {
        case '"':
            out += '"';
            break;
        case '/':
            out += '/';
            break;
        case '\\':
            out += '\\';
            break;
        case 'b':
            out += '\b';
            break;
        case 'f':
            out += '\f';
            break;
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        case 't':
            out += '\t';
            break;
        case 'u': {
            // index_ is on the "u" here, so the digits start one byte later and the step of 5
            // passes the letter and all four.
            const long unit = hexQuad(bytes_, index_ + 1);
            if (unit < 0) fail("Invalid \\u escape", index_);
            index_ += 5;
            if (isHighSurrogate(unit)) {
                const bool escapeFollows = bytes_.substr(index_, 2) == "\\u";
                const long next = escapeFollows ? hexQuad(bytes_, index_ + 2) : -1;
                if (isLowSurrogate(next)) {
                    index_ += 6;
                    appendCodePoint(out, 0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00));
                    return;
                }
                // The escape after it, if any, is read again on its own.
                out += unicode::replacementCharacter;
                return;
            }
            if (isLowSurrogate(unit))
                out += unicode::replacementCharacter;
            else
                appendCodePoint(out, static_cast<char32_t>(unit));
            return;
        }
        default:
            fail("Invalid escape sequence", index_);
    }
    ++index_;
}

// The depth is raised before the check, so 511 open containers pass and the 512th fails. Each
// successful return lowers it again, which lets sibling containers reuse the allowance.
JSONValue JSONParser::parseArray() {
    if (++depth_ >= nestingLimit) fail("Nesting too deep", index_);
    ++index_;
    JSONValue::Array elements;
    skipWhitespace();
    if (!atEnd() && peek() == ']') {
        ++index_;
        --depth_;
        return JSONValue::array(std::move(elements));
    }
    for (;;) {
        skipWhitespace();
        // The empty array has returned above, so a "]" here can only follow a comma.
        if (!atEnd() && peek() == ']') fail("Trailing comma in array", index_);
        elements.push_back(parseValue());
        skipWhitespace();
        if (atEnd()) fail("Unterminated array", index_);
        const unsigned char byte = peek();
        ++index_;
        if (byte == ',') continue;
        if (byte == ']') break;
        fail("Expected ',' or ']' in array", index_ - 1);
    }
    --depth_;
    return JSONValue::array(std::move(elements));
}

// At the top of the loop index_ is always on a non-blank byte within the text. That is why
// whitespace and the end are checked both before the loop and after each comma; peek itself has no
// bounds check.
JSONValue JSONParser::parseObject() {
    if (++depth_ >= nestingLimit) fail("Nesting too deep", index_);
    ++index_;
    JSONValue::Object members;
    skipWhitespace();
    if (atEnd()) fail("Unterminated object", index_);
    if (peek() == '}') {
        ++index_;
        --depth_;
        return JSONValue::object(std::move(members));
    }
    for (;;) {
        if (peek() == '}') fail("Trailing comma in object", index_);
        if (peek() != '"') fail("Object keys must be double-quoted strings", index_);
        ++index_;
        std::string key = parseString();
        skipWhitespace();
        if (atEnd() || peek() != ':') fail("Expected ':' after key", index_);
        ++index_;
        skipWhitespace();
        // Members are added in source order, with no check here for a repeated key.
        members.push_back({std::move(key), parseValue()});
        skipWhitespace();
        if (atEnd()) fail("Unterminated object", index_);
        const unsigned char byte = peek();
        ++index_;
        if (byte == '}') break;
        if (byte != ',') fail("Expected ',' or '}' in object", index_ - 1);
        skipWhitespace();
        if (atEnd()) fail("Unterminated object", index_);
    }
    --depth_;
    return JSONValue::object(std::move(members));
}

void JSONParser::skipWhitespace() {
    while (!atEnd()) {
        const unsigned char byte = peek();
        if (byte != ' ' && byte != '\t' && byte != '\n' && byte != '\r') return;
        ++index_;
    }
}

void JSONParser::fail(const std::string& message, std::size_t position) const {
    int line = 1;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < position; ++i) {
        if (bytes_[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    int column = 1;
    for (std::size_t i = lineStart; i < position; ++i) {
        // Continuation bytes belong to the character before them.
        if ((static_cast<unsigned char>(bytes_[i]) & 0xC0) != 0x80) ++column;
    }
    throw JSONParseError(message, line, column);
}

}  // namespace marrowdeck
