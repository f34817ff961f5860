#include "MarrowdeckCore/TextTools/SensitiveText.h"

#include <algorithm>

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include "MarrowdeckCore/Common/Unicode.h"
#include "MarrowdeckCore/TextTools/SensitivePatterns.h"

namespace marrowdeck::SensitiveText {
namespace {

constexpr std::size_t kMaxLabelCharacters = 48;
constexpr std::size_t kMaxLabelWords = 5;
constexpr int kMinPhoneDigits = 9;
constexpr int kMaxPhoneDigits = 19;
constexpr int kMinLongRunDigits = 4;
constexpr int kMinLongRunLetters = 4;

struct CharacterCounts {
    int numbers = 0;
    int letters = 0;
};

// Counts the characters of a span by the class of their first code point.
CharacterCounts countCharacters(std::u16string_view text, RegexSpan span,
                                const std::vector<bool>& boundaries) {
    CharacterCounts counts;
    std::size_t offset = span.begin;
    while (offset < span.end) {
        const bool startsCharacter = boundaries[offset];
        UChar32 c;
        U16_NEXT(text.data(), offset, span.end, c);
        if (!startsCharacter) continue;
        if (u_getIntPropertyValue(c, UCHAR_NUMERIC_TYPE) != U_NT_NONE) ++counts.numbers;
        if (u_hasBinaryProperty(c, UCHAR_ALPHABETIC)) ++counts.letters;
    }
    return counts;
}

std::vector<Range> collectRanges(std::u16string_view folded) {
    const std::vector<bool> boundaries = unicode::graphemeBoundaries(folded);
    std::vector<Range> ranges;
    // A match that splits a character (a letter from its accent, say) can't
    // be masked without damaging the text around it.
    const auto add = [&](const RegexSpan& span) {
        if (span.matched() && boundaries[span.begin] && boundaries[span.end]) {
            ranges.push_back({span.begin, span.end});
        }
    };
    for (const TablePattern& pattern : patterns()) {
        for (const RegexSpan& span : pattern.findAll(folded)) add(span);
    }
    for (const RegexSpan& span : phonePattern().findAll(folded)) {
        const int digits = countCharacters(folded, span, boundaries).numbers;
        if (digits >= kMinPhoneDigits && digits <= kMaxPhoneDigits) add(span);
    }
    for (const RegexMatch& match : longRunPattern().findAll(folded)) {
        const CharacterCounts counts = countCharacters(folded, match.spans[0], boundaries);
        if (counts.numbers >= kMinLongRunDigits && counts.letters >= kMinLongRunLetters) add(match.spans[0]);
    }
    for (const RegexMatch& match : keyValuePattern().findAll(folded)) add(match.group(1));
    return ranges;
}

int clusterBreak(UChar32 c) { return u_getIntPropertyValue(c, UCHAR_GRAPHEME_CLUSTER_BREAK); }

// Whether the code point just read, at [start, end), is a character of its
// own: a look-alike carrying an accent, or glued to a prepended mark, reads
// as a different character and is not replaced. Look-alikes are plain letters
// and punctuation, so only these two cluster rules can join them to a
// neighbour.
bool standsAlone(const uint8_t* bytes, std::size_t length, std::size_t end, bool afterPrepend) {
    if (afterPrepend) return false;
    if (end >= length) return true;
    UChar32 next;
    U8_NEXT(bytes, end, length, next);
    const int nextBreak = clusterBreak(next);
    return nextBreak != U_GCB_EXTEND && nextBreak != U_GCB_ZWJ && nextBreak != U_GCB_SPACING_MARK;
}

// The replacement of a look-alike, or 0. A character that is canonically the
// same as a key (the Greek ano teleia is a middle dot) is that key.
char lookalikeFor(UChar32 c) {
    const auto& table = lookalikes();
    if (const auto found = table.find(static_cast<char32_t>(c)); found != table.end()) return found->second;
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
    icu::UnicodeString decomposition;
    if (U_FAILURE(status) || !nfd->getDecomposition(c, decomposition) || decomposition.countChar32() != 1)
        return 0;
    const auto found = table.find(static_cast<char32_t>(decomposition.char32At(0)));
    return found != table.end() ? found->second : 0;
}

}  // namespace

FoldedText::FoldedText(std::string_view original) {
    text_.reserve(original.size());
    anchors_.emplace_back(0, 0);
    const auto* bytes = reinterpret_cast<const uint8_t*>(original.data());
    const std::size_t length = original.size();
    std::size_t offset = 0;
    bool afterPrepend = false;
    while (offset < length) {
        if (bytes[offset] < 0x80) {
            text_.push_back(static_cast<char16_t>(original[offset++]));
            afterPrepend = false;
            continue;
        }
        const std::size_t start = offset;
        const std::size_t foldedStart = text_.size();
        UChar32 c;
        U8_NEXT(bytes, offset, length, c);
        const char folded = c < 0 ? 0 : lookalikeFor(c);
        if (c < 0) {
            text_.push_back(u'\uFFFD');
        } else if (folded != 0 && standsAlone(bytes, length, offset, afterPrepend)) {
            text_.push_back(static_cast<char16_t>(folded));
        } else if (U_IS_BMP(c)) {
            text_.push_back(static_cast<char16_t>(c));
        } else {
            text_.push_back(U16_LEAD(c));
            text_.push_back(U16_TRAIL(c));
        }
        afterPrepend = c >= 0 && clusterBreak(c) == U_GCB_PREPEND;
        if (text_.size() - foldedStart != offset - start) anchors_.emplace_back(text_.size(), offset);
    }
}

std::size_t FoldedText::originalOffset(std::size_t foldedOffset) const {
    auto anchor = std::upper_bound(anchors_.begin(), anchors_.end(), foldedOffset,
                                   [](std::size_t offset, const auto& pair) { return offset < pair.first; });
    --anchor;
    return anchor->second + (foldedOffset - anchor->first);
}

std::vector<Range> mergeRanges(std::vector<Range> ranges) {
    std::stable_sort(ranges.begin(), ranges.end(),
                     [](const Range& a, const Range& b) { return a.start < b.start; });
    std::vector<Range> merged;
    for (const Range& range : ranges) {
        if (merged.empty() || range.start > merged.back().end) {
            merged.push_back(range);
        } else {
            merged.back().end = std::max(merged.back().end, range.end);
        }
    }
    return merged;
}

std::vector<Range> matchRanges(std::u16string_view folded) {
    try {
        return mergeRanges(collectRanges(folded));
    } catch (const RegexError&) {
        // The patterns are written to finish on any input; should the engine
        // still give up, hiding everything is the only answer that leaks
        // nothing.
        return folded.empty() ? std::vector<Range>{} : std::vector<Range>{{0, folded.size()}};
    }
}

std::vector<Range> sensitiveRanges(std::string_view text) {
    if (text.empty()) return {};  // spares the blank lines of a long text their set-up
    const FoldedText folded(text);
    // Folding swaps one code point for one code point whose cluster
    // properties agree, so the folded text has the same characters, in the
    // same places, as the original.
    std::vector<Range> ranges = matchRanges(folded.text());
    for (Range& range : ranges) {
        range.start = folded.originalOffset(range.start);
        range.end = folded.originalOffset(range.end);
    }
    return ranges;
}

std::string redactLine(std::string_view line) {
    std::string masked;
    masked.reserve(line.size());
    std::size_t copied = 0;
    for (const Range& range : sensitiveRanges(line)) {
        masked.append(line.substr(copied, range.start - copied));
        masked.append(mask);
        copied = range.end;
    }
    masked.append(line.substr(copied));
    return masked;
}

std::string redact(std::string_view text) {
    std::string masked;
    masked.reserve(text.size());
    std::size_t lineStart = 0;
    while (true) {
        const std::size_t lineEnd = text.find('\n', lineStart);
        masked.append(redactLine(text.substr(lineStart, lineEnd - lineStart)));
        if (lineEnd == std::string_view::npos) break;
        masked.push_back('\n');
        lineStart = lineEnd + 1;
    }
    return masked;
}

bool isSecretLabel(std::string_view label) {
    const FoldedText folded(label);
    const std::string foldedLabel =
        unicode::toUtf8(icu::UnicodeString(folded.text().data(), static_cast<int32_t>(folded.text().size())));
    const std::string_view trimmed = unicode::trimSpaces(foldedLabel);
    if (trimmed.empty() || unicode::graphemePrefixLength(trimmed, kMaxLabelCharacters) < trimmed.size()) {
        return false;
    }
    std::size_t words = 0;
    for (std::size_t offset = 0; offset < trimmed.size();) {
        const std::size_t space = std::min(trimmed.find(' ', offset), trimmed.size());
        if (space > offset && ++words > kMaxLabelWords) return false;
        offset = space + 1;
    }
    try {
        if (environmentNamePattern().contains(trimmed)) return true;
        std::string spaced(trimmed);
        std::replace(spaced.begin(), spaced.end(), '_', ' ');
        return secretNamePattern().contains(spaced);
    } catch (const RegexError&) {
        return true;  // as with ranges, hide more rather than less
    }
}

}  // namespace marrowdeck::SensitiveText
