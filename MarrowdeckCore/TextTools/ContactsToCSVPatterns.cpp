// The compiled patterns of the contacts reader and the searches over them.
#include <unicode/uchar.h>

#include "MarrowdeckCore/TextTools/ContactsToCSV.h"
#include "MarrowdeckCore/TextTools/EmailMatcher.h"
#include "MarrowdeckCore/TextTools/TextClasses.h"

namespace marrowdeck {
namespace {

// Each test is exact: the pattern cannot match text that fails it, so the
// engine (and its per-call set-up) is skipped for most short pieces.
bool mayHoldEmail(std::string_view text) { return text.find('@') != std::string_view::npos; }

bool mayHoldURL(std::string_view text) {
    return text.find("://") != std::string_view::npos || text.find('.') != std::string_view::npos;
}

bool mayHoldDigit(std::string_view text) {
    for (const char c : text) {
        // Non-ASCII bytes may belong to digits of other scripts.
        if ((c >= '0' && c <= '9') || static_cast<unsigned char>(c) >= 0x80) return true;
    }
    return false;
}

// A kept phone number has at least seven number characters; pure ASCII text
// with fewer digits cannot hold one.
bool mayHoldPhoneNumber(std::string_view text) {
    std::size_t digits = 0;
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) return true;
        if (c >= '0' && c <= '9' && ++digits >= 7) return true;
    }
    return false;
}

std::size_t numberCharacterCount(std::string_view text) {
    std::size_t count = 0;
    std::size_t offset = 0;
    while (offset < text.size()) {
        const char32_t c = textclasses::nextCodePoint(text, offset);
        if (u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_NUMERIC_TYPE) != U_NT_NONE) ++count;
    }
    return count;
}

}  // namespace

const Regex& ContactsToCSV::urlPattern() {
    static const Regex pattern(
        R"((https?://[^\s,;|]+|www\.[^\s,;|]+|(?:linkedin\.com|github\.com)/[^\s,;|]+))",
        Regex::caseInsensitive);
    return pattern;
}

const Regex& ContactsToCSV::phonePattern() {
    // "[\d\s.-]{5,}" written as "{5}" and "*": the same matches, but ICU runs
    // a counted loop with one saved state per character and overflows its
    // backtracking stack on a long run, while a starred set is one state.
    static const Regex pattern(
        R"((?:(?:\+|00)\d{1,3}[\s.-]?)?(?:\(\d{1,4}\)[\s.-]?)?\d[\d\s.-]{5}[\d\s.-]*\d(?:\s*(?:x|ext\.?)\s*\d{1,5})?)",
        Regex::caseInsensitive);
    return pattern;
}

const Regex& ContactsToCSV::isoDatePattern() {
    static const Regex pattern(R"(^\d{4}-\d{2}-\d{2}$)");
    return pattern;
}

std::vector<std::string_view> ContactsToCSV::emails(std::string_view text) {
    std::vector<std::string_view> texts;
    if (!mayHoldEmail(text)) return texts;
    for (const RegexSpan& match : emailmatcher::all(text)) texts.push_back(match.in(text));
    return texts;
}

bool ContactsToCSV::containsEmail(std::string_view text) {
    return mayHoldEmail(text) && emailmatcher::first(text).has_value();
}

std::vector<std::string_view> ContactsToCSV::matches(const Regex& pattern, std::string_view text) {
    if (&pattern == &urlPattern() && !mayHoldURL(text)) return {};
    if (&pattern == &phonePattern() && !mayHoldDigit(text)) return {};
    std::vector<std::string_view> texts;
    for (const RegexMatch& match : pattern.findAll(text)) texts.push_back(match.text(text));
    return texts;
}

std::vector<std::string_view> ContactsToCSV::phoneNumbers(std::string_view text) {
    std::vector<std::string_view> numbers;
    if (!mayHoldPhoneNumber(text)) return numbers;
    for (const std::string_view candidate : matches(phonePattern(), text)) {
        const std::string_view trimmed = textclasses::trimBlanks(candidate);
        const std::size_t digits = numberCharacterCount(trimmed);
        if (digits >= 7 && digits <= 15 && !isoDatePattern().contains(trimmed)) numbers.push_back(trimmed);
    }
    return numbers;
}

}  // namespace marrowdeck
