#pragma once
// UTF-8 text helpers shared by the whole core. Every function takes UTF-8 and
// accepts malformed input: invalid bytes count as U+FFFD, so nothing here
// throws on bad text. All functions are safe to call from any thread.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <memory>

#include <unicode/uniset.h>
#include <unicode/unistr.h>

namespace marrowdeck::unicode {

// The replacement character that stands in for every invalid byte sequence.
inline constexpr std::string_view replacementCharacter = "\xEF\xBF\xBD";

// True when the bytes are well-formed UTF-8 (no surrogates, no overlong
// forms, nothing above U+10FFFF).
bool isValidUtf8(std::string_view text);

// The text with every maximal invalid subsequence replaced by U+FFFD;
// well-formed text is returned unchanged.
std::string repairUtf8(std::string_view text);

// Conversions to and from ICU strings. Invalid input bytes become U+FFFD;
// unpaired surrogates in an ICU string also become U+FFFD.
icu::UnicodeString toUnicodeString(std::string_view text);
std::string toUtf8(const icu::UnicodeString& text);

// Number of Unicode scalar values (invalid bytes count one each).
std::size_t codePointCount(std::string_view text);

// Calls `visit` with each grapheme cluster of the text in order, as a view
// into the text, until it returns false. Invalid bytes are clusters of their
// own; repair the text first when they must read as U+FFFD.
void forEachGrapheme(std::string_view text, const std::function<bool(std::string_view)>& visit);

// The first code point of the text (0 for the empty text, U+FFFD for an
// invalid first byte).
char32_t firstCodePoint(std::string_view text);

// Number of user-perceived characters (extended grapheme clusters).
std::size_t graphemeCount(std::string_view text);

// One flag per UTF-16 offset 0...text.size(): true where a grapheme cluster
// begins or the text ends. Lets a caller test many offsets in one pass.
std::vector<bool> graphemeBoundaries(std::u16string_view text);

// Byte length of the longest prefix that holds at most `maxGraphemes`
// grapheme clusters; never splits a cluster or a code point.
std::size_t graphemePrefixLength(std::string_view text, std::size_t maxGraphemes);

// The first `maxGraphemes` grapheme clusters of the text (repaired).
std::string truncateGraphemes(std::string_view text, std::size_t maxGraphemes);

// Canonical composition (NFC) of the text (repaired).
std::string toNFC(std::string_view text);

// Locale-independent case mappings and full case folding, for comparisons
// that must ignore case in every script.
std::string toLower(std::string_view text);
std::string toUpper(std::string_view text);
std::string foldCase(std::string_view text);

// True for a code point that Unicode classes as white space (including
// no-break and ideographic spaces and line separators).
bool isWhitespace(char32_t codePoint);

// The text without leading and trailing Unicode white space.
std::string_view trimWhitespace(std::string_view text);

// The text without leading and trailing white space other than line breaks
// (spaces, tabs and the other Unicode spaces).
std::string_view trimSpaces(std::string_view text);

// True when the text is empty or holds only Unicode white space and NUL
// bytes: the one test of a blank text, for the core and the application
// alike (TextAnalysis::isBlank). A NUL shows as nothing, so a text of them
// holds nothing to keep or show.
bool isBlank(std::string_view text);

// A regular expression's character class (such as "[A-Z0-9.\\-]") closed over
// case the way ICU closes it for a case-insensitive pattern (so the long s
// and the Kelvin sign count as letters), frozen for lock-free use from any
// thread. For matchers written by hand that must agree with a pattern.
std::unique_ptr<icu::UnicodeSet> caseInsensitiveClass(const char16_t* pattern);

}  // namespace marrowdeck::unicode
