#pragma once
// Finds secrets and personal data in plain text (service keys and tokens,
// JSON Web Tokens, bearer tokens, e-mail addresses, phone numbers, UUIDs,
// IPv4 addresses, values after a secret-like name, long mixed runs of letters
// and digits), masks them, and tells whether a short line names a secret.
//
// Texts are UTF-8 and may hold anything, including invalid bytes (read as
// U+FFFD) and NUL. Ranges are byte offsets into the caller's text and always
// fall on grapheme cluster boundaries. Pure functions: safe on any thread.
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace marrowdeck::SensitiveText {

// What replaces every sensitive range, whatever its length.
inline constexpr std::string_view mask = "\u2022\u2022\u2022\u2022";

// A half-open byte range [start, end).
struct Range {
    std::size_t start = 0;
    std::size_t end = 0;
    friend bool operator==(const Range&, const Range&) = default;
};

// Sensitive ranges of the text in ascending order, never overlapping or
// touching.
std::vector<Range> sensitiveRanges(std::string_view text);

// The text with each line's sensitive ranges replaced by `mask`; lines are
// masked one by one and keep their number.
std::string redact(std::string_view text);

// True when a short text (as a rule one recognised line) reads as the name of
// a secret, such as "API_KEY" or "Client ID".
bool isSecretLabel(std::string_view label);

// The steps behind the functions above.

// The text with foreign look-alike letters and typographic punctuation
// replaced by the ASCII characters they imitate, one character for one, and
// the way back from its offsets to the original's. It is held in UTF-16,
// where ICU's pattern matching runs fastest.
class FoldedText {
public:
    explicit FoldedText(std::string_view original);

    // Invalid bytes of the original become U+FFFD.
    const std::u16string& text() const { return text_; }
    // The original byte offset of a code point boundary of the folded text.
    std::size_t originalOffset(std::size_t foldedOffset) const;

private:
    std::u16string text_;
    // (folded, original) offset pairs after every character whose length
    // changed in folding; between two of them lengths agree.
    std::vector<std::pair<std::size_t, std::size_t>> anchors_;
};

inline FoldedText foldLookalikes(std::string_view text) { return FoldedText(text); }

// The merged sensitive ranges of already folded text, in its own UTF-16
// offsets.
std::vector<Range> matchRanges(std::u16string_view folded);

// Sorts by start (stable) and joins ranges that overlap or touch.
std::vector<Range> mergeRanges(std::vector<Range> ranges);

// One line with its sensitive ranges masked.
std::string redactLine(std::string_view line);

}  // namespace marrowdeck::SensitiveText
