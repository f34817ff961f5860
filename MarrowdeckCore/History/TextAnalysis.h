#pragma once
// Text helpers that decide how a copied text is shown and classified: the
// link test, the one-line preview, line and word counts. Lengths count
// user-perceived characters (grapheme clusters). Pure functions, any thread;
// none of them throws on any input, malformed UTF-8 included.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace marrowdeck::TextAnalysis {

// The preview length every caller passes to firstLine.
inline constexpr std::size_t previewLength = 240;

// Texts of this many characters or more are never links.
inline constexpr std::size_t maxURLLength = 4096;

// Whether the whole text, trimmed, is one http, https, ftp or mailto link
// (a host is required except for mailto).
bool isURL(std::string_view text);

// The first non-blank line with runs of white space as one space, cut to
// `maxLength` characters with "…" appended when longer.
std::string firstLine(std::string_view text, std::size_t maxLength = previewLength);

// Lines separated by line breaks, empty lines included; 0 for "".
std::size_t lineCount(std::string_view text);

// Non-empty pieces between white-space characters.
std::size_t wordCount(std::string_view text);

// True when the text holds nothing but white space, line breaks and NUL
// bytes (or nothing at all). Every decision that a text is blank uses this
// test, the clipboard monitor's included.
bool isBlank(std::string_view text);

// The text without white space and line breaks at both ends.
std::string_view trimmed(std::string_view text);

// The non-empty pieces of the text between white-space characters (a
// character is white space when its first scalar is), as views into it.
std::vector<std::string_view> words(std::string_view text);

// Whether a character (grapheme cluster) is white space, or a line break.
bool isWhiteSpaceCharacter(std::string_view character);
bool isLineBreakCharacter(std::string_view character);

}  // namespace marrowdeck::TextAnalysis
