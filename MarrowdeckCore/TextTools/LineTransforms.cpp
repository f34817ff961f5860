/*
 * Cleans up, joins, sorts and deduplicates the lines of a text. Each function splits the text into
 * views, works on those pieces and joins the outcome into a new string. The views point into the
 * caller's text, which therefore has to stay alive until the join. Sorting depends on the
 * process's default ICU locale; the other functions do not consult it.
 */
#include "MarrowdeckCore/TextTools/LineTransforms.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <numeric>
#include <unordered_set>
#include <vector>

#include <unicode/coll.h>
#include <unicode/locid.h>

#include "MarrowdeckCore/Common/Unicode.h"
#include "MarrowdeckCore/TextTools/TextClasses.h"

namespace marrowdeck::linetransforms {
namespace {

bool isASCII(std::string_view text) {
    // The cast matters where char is signed: bytes from 0x80 up would be negative there and pass
    // as ASCII.
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The current locale's collator with digit runs compared by value. A fresh
// one per call: a collator is not safe to share between threads, and the
// locale may have changed.
std::unique_ptr<icu::Collator> fileNameCollator() {
    // Under LANG=C ICU picks en_US_POSIX, which orders all capitals before
    // all small letters; the root order compares letters regardless of case.
    icu::Locale locale = icu::Locale::getDefault();
    if (std::string_view(locale.getVariant()) == "POSIX") locale = icu::Locale::getRoot();
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(locale, status));
    if (U_FAILURE(status) || !collator) {
        // ICU calls do nothing when handed a failed status, so it has to be cleared before the
        // root locale is tried. If that fails too, the result is null and sortLines falls back to
        // byte order.
        status = U_ZERO_ERROR;
        collator.reset(icu::Collator::createInstance(icu::Locale::getRoot(), status));
    }
    if (collator) collator->setAttribute(UCOL_NUMERIC_COLLATION, UCOL_ON, status);
    return collator;
}

}  // namespace

std::string trimWhitespace(std::string_view text) {
    std::vector<std::string> kept;
    for (const std::string_view line : textclasses::splitLines(text)) {
        std::string cleaned;
        std::size_t start = 0;
        // Runs one step past the end so that the last word is flushed as if a blank followed it.
        // Blanks next to each other leave i equal to start and add nothing: "  a \t b " becomes "a
        // b". Just space and tab separate words here.
        for (std::size_t i = 0; i <= line.size(); ++i) {
            if (i == line.size() || line[i] == ' ' || line[i] == '\t') {
                if (i > start) {
                    if (!cleaned.empty()) cleaned += ' ';
                    cleaned.append(line.substr(start, i - start));
                }
                start = i + 1;
            }
        }
        // A blank line is kept only after a non-blank one, so "x", "", "", "y" keeps a single
        // empty line and leading ones are dropped. One empty line may still be left at the end,
        // which the final trim removes.
        if (!cleaned.empty() || (!kept.empty() && !kept.back().empty())) kept.push_back(std::move(cleaned));
    }
    return std::string(unicode::trimWhitespace(textclasses::join(kept, "\n")));
}

std::string joinLines(std::string_view text) {
    std::vector<std::string_view> pieces;
    for (const std::string_view line : textclasses::splitLines(text)) {
        const std::string_view trimmed = textclasses::trimBlanks(line);
        if (!trimmed.empty()) pieces.push_back(trimmed);
    }
    return textclasses::join(pieces, " ");
}

std::string sortLines(std::string_view text) {
    std::vector<std::string_view> lines = textclasses::splitLines(text);
    const std::unique_ptr<icu::Collator> collator = fileNameCollator();
    if (collator) {
        // Sort keys once per line instead of collating at every comparison.
        std::vector<std::vector<uint8_t>> keys(lines.size());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const icu::UnicodeString line = unicode::toUnicodeString(lines[i]);
            // The first call, without a buffer, just measures the key; the second fills it.
            // Comparing the keys byte by byte then gives the collator's order, with "file2" before
            // "file10".
            int32_t length = collator->getSortKey(line, nullptr, 0);
            keys[i].resize(static_cast<std::size_t>(std::max(length, 0)));
            if (length > 0) collator->getSortKey(line, keys[i].data(), length);
        }
        std::vector<std::size_t> order(lines.size());
        std::iota(order.begin(), order.end(), 0);
        // Sorting indices keeps lines and keys in step, and stability leaves lines with equal keys
        // in their input order.
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
        std::vector<std::string_view> sorted;
        sorted.reserve(lines.size());
        for (const std::size_t i : order) sorted.push_back(lines[i]);
        lines = std::move(sorted);
    } else {
        std::stable_sort(lines.begin(), lines.end());
    }
    return textclasses::join(lines, "\n");
}

std::string removeDuplicateLines(std::string_view text) {
    std::vector<std::string_view> kept;
    std::unordered_set<std::string> seen;
    for (const std::string_view line : textclasses::splitLines(text)) {
        // ASCII is already in composed form.
        std::string key = isASCII(line) ? std::string(line) : unicode::toNFC(line);
        // The normalized key decides equality, but the line is kept as first written: "e" plus
        // U+0301 matches a later U+00E9. Letter case still counts, and of several empty lines just
        // the first stays.
        if (seen.insert(std::move(key)).second) kept.push_back(line);
    }
    return textclasses::join(kept, "\n");
}

}  // namespace marrowdeck::linetransforms
