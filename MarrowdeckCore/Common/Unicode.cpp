/*
 * Measures, cuts, repairs, trims and converts Unicode text with ICU. Every grapheme walk goes
 * through forEachClusterEnd, which borrows a break iterator that the thread keeps between calls;
 * when ICU cannot supply one, the callers step by code point instead. Counting and truncating work
 * on a repaired copy, so that invalid bytes behave like ordinary replacement characters. Case
 * changes go through UTF-16 and back, while trimming returns views into the caller's bytes.
 */
#include "MarrowdeckCore/Common/Unicode.h"

#include <algorithm>
#include <climits>
#include <functional>
#include <memory>

#include <unicode/brkiter.h>
#include <unicode/bytestream.h>
#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/utext.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

namespace marrowdeck::unicode {
namespace {

// The root locale keeps the breaks independent of the user's settings. The result is null when ICU
// cannot create the iterator.
std::unique_ptr<icu::BreakIterator> newCharacterIterator() {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> created(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status)) created.reset();
    return created;
}

// A character break iterator per thread: creating one costs far more than a
// short string's breaking, and a shared one would not be safe to use from two
// threads at once. A nested walk on the same thread (a visitor that breaks
// another text) gets a fresh iterator instead of disturbing the outer one.
class IteratorLease {
public:
    IteratorLease() {
        // The flag tells whether a lease further up this thread's stack holds the cached iterator.
        // If creation failed earlier, the cache is still null and the next outer lease tries
        // again.
        if (!inUse()) {
            if (!cached()) cached() = newCharacterIterator();
            iterator_ = cached().get();
            inUse() = owner_ = true;
        } else {
            own_ = newCharacterIterator();
            iterator_ = own_.get();
        }
    }
    ~IteratorLease() {
        // The cached iterator lives as long as the thread, so it must let go of the caller's text
        // here. Only the owner lowers the flag; a nested lease that did so would offer the outer
        // walk's iterator to the next one.
        if (iterator_) iterator_->setText(icu::UnicodeString());
        if (owner_) inUse() = false;
    }
    IteratorLease(const IteratorLease&) = delete;
    IteratorLease& operator=(const IteratorLease&) = delete;
    icu::BreakIterator* get() const { return iterator_; }

private:
    static std::unique_ptr<icu::BreakIterator>& cached() {
        thread_local std::unique_ptr<icu::BreakIterator> iterator;
        return iterator;
    }
    static bool& inUse() {
        thread_local bool flag = false;
        return flag;
    }
    // Points at either the cached iterator or own_, and is null when none could be created.
    icu::BreakIterator* iterator_ = nullptr;
    std::unique_ptr<icu::BreakIterator> own_;
    bool owner_ = false;
};

// Calls `atEnd` with the offset after each grapheme cluster of an opened
// text (`status` is that of opening it) until it returns false. False when
// ICU's break data is missing, so the caller falls back to code points.
template <typename AtEnd>
bool forEachClusterEnd(UText& utext, UErrorCode status, AtEnd atEnd) {
    // The lease ends with this function, so the iterator has dropped the text before the caller
    // closes the UText.
    IteratorLease lease;
    icu::BreakIterator* iterator = lease.get();
    if (iterator != nullptr && U_SUCCESS(status)) iterator->setText(&utext, status);
    if (iterator == nullptr || U_FAILURE(status)) return false;
    // Offsets are in the text's native units. For UTF-8 "e", U+0301, "x" the ends are 3 and 4,
    // because the accent takes two bytes and joins the "e".
    for (int32_t next = iterator->next(); next != icu::BreakIterator::DONE; next = iterator->next()) {
        // Stopping early still counts as a completed walk. Returning false here would make the
        // caller's fallback visit the text a second time.
        if (!atEnd(static_cast<std::size_t>(next))) break;
    }
    return true;
}

// Walks the clusters of the text and returns the byte offset after `limit`
// clusters, or the text's length; `count` receives how many it saw.
std::size_t walkClusters(std::string_view valid, std::size_t limit, std::size_t& count) {
    count = 0;
    std::size_t offset = 0;
    forEachGrapheme(valid, [&](std::string_view cluster) {
        // The cluster after the last wanted one is refused before it is counted. For "abc" with
        // limit 2 the offset goes 1, 2, then "c" stops the walk, giving 2 with a count of 2; limit
        // 0 gives 0.
        if (count >= limit) return false;
        ++count;
        // The subtraction works because the cluster is a view into `valid` itself, not a copy.
        offset = static_cast<std::size_t>(cluster.data() + cluster.size() - valid.data());
        return true;
    });
    return offset;
}

// Covers LF, VT, FF and CR, then NEL and the Unicode line and paragraph separators.
bool isLineBreak(UChar32 c) { return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029; }

}  // namespace

void forEachGrapheme(std::string_view text, const std::function<bool(std::string_view)>& visit) {
    if (text.empty()) return;
    UErrorCode status = U_ZERO_ERROR;
    UText utext = UTEXT_INITIALIZER;
    utext_openUTF8(&utext, text.data(), static_cast<int64_t>(text.size()), &status);
    std::size_t start = 0;
    // Each end becomes the start of the next cluster, so the visited views join up without gaps.
    const bool walked = forEachClusterEnd(utext, status, [&](std::size_t end) {
        const bool more = visit(text.substr(start, end - start));
        start = end;
        return more;
    });
    if (!walked) {
        // Without ICU's break data, code points are the closest safe unit.
        std::size_t offset = 0;
        while (offset < text.size()) {
            const std::size_t begin = offset;
            U8_FWD_1(text.data(), offset, text.size());
            if (!visit(text.substr(begin, offset - begin))) break;
        }
    }
    utext_close(&utext);
}

// Empty text gives 0, as does text that starts with a NUL, so callers cannot tell the two apart by
// the result. An invalid start gives U+FFFD.
char32_t firstCodePoint(std::string_view text) {
    if (text.empty()) return 0;
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    // No UTF-8 sequence is longer than four bytes, so the rest of the text need not be looked at.
    const auto length = static_cast<int32_t>(std::min<std::size_t>(text.size(), 4));
    int32_t offset = 0;
    UChar32 c;
    U8_NEXT(bytes, offset, length, c);
    return c < 0 ? 0xFFFD : static_cast<char32_t>(c);
}

bool isValidUtf8(std::string_view text) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    if (text.size() > static_cast<std::size_t>(INT32_MAX)) {
        // U8_NEXT works on 32-bit offsets; check long inputs piecewise at
        // code point boundaries.
        std::size_t offset = 0;
        while (offset < text.size()) {
            std::size_t chunk = std::min<std::size_t>(text.size() - offset, 1u << 30);
            while (offset + chunk < text.size() && chunk > 0 &&
                   U8_IS_TRAIL(static_cast<uint8_t>(text[offset + chunk])))
                --chunk;
            // A piece holds at most 2^30 bytes, which is below INT32_MAX, so the nested call takes
            // the short path and does not split again.
            if (!isValidUtf8(text.substr(offset, chunk))) return false;
            offset += chunk;
        }
        return true;
    }
    int32_t offset = 0;
    while (offset < length) {
        UChar32 c;
        U8_NEXT(bytes, offset, length, c);
        // U8_NEXT reports malformed input as a negative value. A properly encoded U+FFFD in the
        // text is therefore still valid.
        if (c < 0) return false;
    }
    return true;
}

// Valid text is copied unchanged. Otherwise well-formed characters keep their bytes and each
// malformed sequence becomes one replacementCharacter.
std::string repairUtf8(std::string_view text) {
    if (isValidUtf8(text)) return std::string(text);
    std::string repaired;
    repaired.reserve(text.size() + 8);
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const std::size_t length = text.size();
    std::size_t offset = 0;
    while (offset < length) {
        // Work in windows small enough for ICU's 32-bit offsets.
        const auto window = static_cast<int32_t>(std::min<std::size_t>(length - offset, 1u << 30));
        int32_t i = 0;
        while (i < window) {
            const int32_t start = i;
            UChar32 c;
            // One negative result may cover several bytes: E2 82 followed by "a" is a single
            // cut-off sequence and gets one replacement, then "a" is copied.
            U8_NEXT(bytes + offset, i, window, c);
            if (c < 0)
                repaired.append(replacementCharacter);
            else
                repaired.append(text.data() + offset + start, static_cast<std::size_t>(i - start));
        }
        offset += static_cast<std::size_t>(window);
    }
    return repaired;
}

// The length is passed as a 32-bit number, so the text must not exceed INT32_MAX bytes; the case
// functions below share this limit.
icu::UnicodeString toUnicodeString(std::string_view text) {
    // fromUTF8 already maps each invalid sequence to U+FFFD.
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

// Unpaired surrogates have no UTF-8 form and come out as U+FFFD.
std::string toUtf8(const icu::UnicodeString& text) {
    std::string result;
    text.toUTF8String(result);
    return result;
}

std::size_t codePointCount(std::string_view text) {
    std::size_t count = 0;
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    std::size_t offset = 0;
    while (offset < text.size()) {
        const auto window = static_cast<int32_t>(std::min<std::size_t>(text.size() - offset, 1u << 30));
        int32_t i = 0;
        while (i < window) {
            UChar32 c;
            U8_NEXT(bytes + offset, i, window, c);
            // A malformed sequence counts as one, in step with repairUtf8. The bytes 61 C3 A9 FF
            // count as 3.
            ++count;
        }
        offset += static_cast<std::size_t>(window);
    }
    return count;
}

std::size_t graphemeCount(std::string_view text) {
    const std::string valid = repairUtf8(text);
    std::size_t count = 0;
    // The largest possible limit lets the walk run to the end; only the count is wanted.
    walkClusters(valid, static_cast<std::size_t>(-1), count);
    return count;
}

// Entry i tells whether a cluster starts or ends before code unit i, hence one entry more than
// there are units. For "e", U+0301, "x" the result is true, false, true, true; empty text gives a
// single true.
std::vector<bool> graphemeBoundaries(std::u16string_view text) {
    std::vector<bool> boundaries(text.size() + 1, false);
    boundaries[0] = true;
    boundaries[text.size()] = true;
    if (text.empty()) return boundaries;
    UErrorCode status = U_ZERO_ERROR;
    UText utext = UTEXT_INITIALIZER;
    utext_openUChars(&utext, text.data(), static_cast<int64_t>(text.size()), &status);
    const bool walked = forEachClusterEnd(utext, status, [&](std::size_t end) {
        boundaries[end] = true;
        return true;
    });
    if (!walked) {
        // Without ICU's break data, code points are the closest safe unit.
        for (std::size_t offset = 0; offset < text.size();) {
            // Steps over a surrogate pair as a whole, so the offset between its halves stays
            // false.
            U16_FWD_1(text.data(), offset, text.size());
            boundaries[offset] = true;
        }
    }
    utext_close(&utext);
    return boundaries;
}

// Returns a byte offset into the text as given, even when it holds invalid bytes. Valid text needs
// no copy, because its offsets already are the original ones.
std::size_t graphemePrefixLength(std::string_view text, std::size_t maxGraphemes) {
    if (isValidUtf8(text)) {
        std::size_t count = 0;
        return walkClusters(text, maxGraphemes, count);
    }
    // Map the cut in the repaired copy back to the original bytes: each
    // replacement stands for one maximal invalid sequence.
    const std::string valid = repairUtf8(text);
    std::size_t count = 0;
    const std::size_t cut = walkClusters(valid, maxGraphemes, count);
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(std::min<std::size_t>(text.size(), INT32_MAX));
    int32_t original = 0;
    std::size_t repairedOffset = 0;
    // Walks the original while adding up the length each piece has in the repaired copy. For FF 61
    // 62 and one grapheme, the cut lies after the replacement; the first step takes one original
    // byte and reaches it, so the result is 1. This relies on repairUtf8 splitting bad bytes with
    // the same macro.
    while (original < length && repairedOffset < cut) {
        const int32_t start = original;
        UChar32 c;
        U8_NEXT(bytes, original, length, c);
        repairedOffset += c < 0 ? replacementCharacter.size() : static_cast<std::size_t>(original - start);
    }
    return static_cast<std::size_t>(original);
}

std::string truncateGraphemes(std::string_view text, std::size_t maxGraphemes) {
    const std::string valid = repairUtf8(text);
    std::size_t count = 0;
    // The prefix comes from the repaired copy, so its length can differ from graphemePrefixLength
    // for invalid text.
    return valid.substr(0, walkClusters(valid, maxGraphemes, count));
}

std::string toNFC(std::string_view text) {
    const std::string valid = repairUtf8(text);
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    // A failure here or in the normalisation below is not reported: the caller gets the repaired
    // text without normalisation. On success 65 CC 81 becomes C3 A9.
    if (U_FAILURE(status)) return valid;
    std::string result;
    icu::StringByteSink<std::string> sink(&result, static_cast<int32_t>(valid.size()));
    nfc->normalizeUTF8(0, icu::StringPiece(valid.data(), static_cast<int32_t>(valid.size())), sink, nullptr,
                       status);
    return U_SUCCESS(status) ? result : valid;
}

std::string toLower(std::string_view text) {
    icu::UnicodeString string = toUnicodeString(text);
    // The root locale makes "I" become "i" even where the user's language, such as Turkish, would
    // map it differently.
    string.toLower(icu::Locale::getRoot());
    return toUtf8(string);
}

std::string toUpper(std::string_view text) {
    icu::UnicodeString string = toUnicodeString(text);
    // Full case mapping can lengthen the text: "ß" becomes "SS".
    string.toUpper(icu::Locale::getRoot());
    return toUtf8(string);
}

// Meant for comparing, not for display: "Straße" and "STRASSE" both fold to "strasse".
std::string foldCase(std::string_view text) {
    icu::UnicodeString string = toUnicodeString(text);
    string.foldCase(U_FOLD_CASE_DEFAULT);
    return toUtf8(string);
}

// This is the Unicode White_Space property, which includes the no-break space U+00A0 but not the
// zero width space U+200B.
bool isWhitespace(char32_t codePoint) { return u_isUWhiteSpace(static_cast<UChar32>(codePoint)); }

template <typename Predicate>
std::string_view trimWhere(std::string_view text, Predicate isTrimmed) {
    // ICU's macros take 32-bit offsets: leading space is looked for in the
    // first 2 GB and trailing space in the last 2 GB.
    const auto window = static_cast<int32_t>(std::min<std::size_t>(text.size(), INT32_MAX));
    const auto* head = reinterpret_cast<const uint8_t*>(text.data());
    int32_t begin = 0;
    while (begin < window) {
        int32_t next = begin;
        UChar32 c;
        U8_NEXT(head, next, window, c);
        // A malformed sequence ends the trimming at either end, so no invalid bytes are removed.
        if (c < 0 || !isTrimmed(c)) break;
        begin = next;
    }
    // The front goes first, so the second scan sees only what is left. For two spaces, "a" and a
    // space, begin is 2, the rest is two bytes long, end stops at 1 and one byte is dropped. Text
    // made up of trimmed characters is already empty here.
    text.remove_prefix(static_cast<std::size_t>(begin));
    const auto tailWindow = static_cast<int32_t>(std::min<std::size_t>(text.size(), INT32_MAX));
    const auto* tail = reinterpret_cast<const uint8_t*>(text.data() + text.size() - tailWindow);
    int32_t end = tailWindow;
    while (end > 0) {
        int32_t previous = end;
        UChar32 c;
        U8_PREV(tail, 0, previous, c);
        if (c < 0 || !isTrimmed(c)) break;
        end = previous;
    }
    text.remove_suffix(static_cast<std::size_t>(tailWindow - end));
    return text;
}

std::string_view trimWhitespace(std::string_view text) {
    return trimWhere(text, [](UChar32 c) { return u_isUWhiteSpace(c); });
}

std::string_view trimSpaces(std::string_view text) {
    // A line break stops the trimming even when more spaces follow it: space, newline, space, "a",
    // space becomes newline, space, "a".
    return trimWhere(text, [](UChar32 c) { return u_isUWhiteSpace(c) && !isLineBreak(c); });
}

bool isBlank(std::string_view text) {
    // NUL counts as blank here, unlike in trimWhitespace. Empty text is blank, while malformed
    // bytes are not.
    return trimWhere(text, [](UChar32 c) { return c == 0 || u_isUWhiteSpace(c); }).empty();
}

std::unique_ptr<icu::UnicodeSet> caseInsensitiveClass(const char16_t* pattern) {
    UErrorCode status = U_ZERO_ERROR;
    auto set = std::make_unique<icu::UnicodeSet>(icu::UnicodeString(pattern), status);
    // Closing [k] over case adds "K" and the Kelvin sign U+212A. It can also add strings, such as
    // "ss" for "ß", which are removed next so that only single code points remain. Freezing comes
    // last because a frozen set no longer accepts changes.
    set->closeOver(USET_CASE_INSENSITIVE);
    set->removeAllStrings();
    set->freeze();
    return set;
}

}  // namespace marrowdeck::unicode
