#pragma once
// The character classes and small splitting and trimming helpers that the
// contacts reader and the line transforms share. Every function expects
// well-formed UTF-8: the tools repair their input once on entry.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace marrowdeck::textclasses {

// Unicode category Zs plus tab: the blanks inside one line.
bool isBlank(char32_t c);
// Every Z category plus U+000A to U+000D and U+0085.
bool isWhitespaceOrNewline(char32_t c);
// Every Unicode P category.
bool isPunctuation(char32_t c);
// U+000A to U+000D, U+0085, U+2028 and U+2029: where lines split.
bool isLineBreak(char32_t c);

// The text without leading and trailing code points that match `drop`.
template <typename Predicate>
std::string_view trim(std::string_view text, Predicate drop);
std::string_view trimBlanks(std::string_view text);

// Pieces between the separators, empty pieces kept.
std::vector<std::string_view> split(std::string_view text, std::string_view separator);
// Pieces between line-break characters, each one a split point of its own.
std::vector<std::string_view> splitLines(std::string_view text);
// Pieces between runs of blanks (Zs and tab), empty pieces dropped.
std::vector<std::string_view> words(std::string_view text);
// Pieces between runs of ASCII spaces, empty pieces dropped.
std::size_t spaceSeparatedWordCount(std::string_view text);

// User-perceived characters (extended grapheme clusters).
std::size_t characterCount(std::string_view text);

// Decodes the code point at `offset` and moves `offset` past it.
char32_t nextCodePoint(std::string_view text, std::size_t& offset);
// Decodes the code point that ends at `offset` and moves `offset` to its start.
char32_t previousCodePoint(std::string_view text, std::size_t& offset);

// The pieces with the separator between each two.
template <typename Pieces>
std::string join(const Pieces& pieces, std::string_view separator) {
    std::string joined;
    bool first = true;
    for (const auto& piece : pieces) {
        if (!first) joined.append(separator);
        joined.append(piece);
        first = false;
    }
    return joined;
}

// Every occurrence of `needle` replaced, scanning left to right.
std::string replaceAll(std::string_view text, std::string_view needle, std::string_view replacement);

template <typename Predicate>
std::string_view trim(std::string_view text, Predicate drop) {
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t next = begin;
        if (!drop(nextCodePoint(text, next))) break;
        begin = next;
    }
    std::size_t end = text.size();
    while (end > begin) {
        std::size_t previous = end;
        if (!drop(previousCodePoint(text, previous))) break;
        end = previous;
    }
    return text.substr(begin, end - begin);
}

}  // namespace marrowdeck::textclasses
