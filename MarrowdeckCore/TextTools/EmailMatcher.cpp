#include "MarrowdeckCore/TextTools/EmailMatcher.h"

#include <unicode/uniset.h>

#include "MarrowdeckCore/TextTools/EmailClasses.h"
#include "MarrowdeckCore/TextTools/TextClasses.h"

namespace marrowdeck::emailmatcher {
namespace {

constexpr std::size_t npos = std::string_view::npos;

bool in(const icu::UnicodeSet& set, char32_t c) { return set.contains(static_cast<UChar32>(c)); }

// End of the run of `set` characters that starts at `offset`.
std::size_t runEnd(std::string_view text, std::size_t offset, const icu::UnicodeSet& set) {
    while (offset < text.size()) {
        std::size_t next = offset;
        if (!in(set, textclasses::nextCodePoint(text, next))) break;
        offset = next;
    }
    return offset;
}

// The end of the match whose local part ends at `localEnd`, or npos.
std::size_t matchEnd(std::string_view text, std::size_t localEnd) {
    if (localEnd >= text.size() || text[localEnd] != '@') return npos;
    const std::size_t domainStart = localEnd + 1;
    const std::size_t domainEnd = runEnd(text, domainStart, emailclasses::domain());
    // The greedy domain gives back one character at a time until a dot
    // followed by two letters remains; the dot needs a domain character
    // before it.
    std::size_t dot = domainEnd;
    while (dot > domainStart + 1) {
        dot = text.rfind('.', dot - 1);
        if (dot == npos || dot <= domainStart) break;
        const std::size_t lettersEnd = runEnd(text, dot + 1, emailclasses::letter());
        std::size_t second = dot + 1;
        if (lettersEnd > second) textclasses::nextCodePoint(text, second);
        if (lettersEnd > second) return lettersEnd;
    }
    return npos;
}

std::optional<RegexSpan> findFrom(std::string_view text, std::size_t from) {
    const icu::UnicodeSet& local = emailclasses::local();
    std::size_t offset = from;
    while (offset < text.size()) {
        const std::size_t start = offset;
        if (!in(local, textclasses::nextCodePoint(text, offset))) continue;
        // A match that starts inside a run could have started at the run's
        // start, so after a run start (or the search start) fails, the rest
        // of its run is skipped; the local part is never cut short, since
        // "@" cannot be part of it.
        const std::size_t localEnd = runEnd(text, offset, local);
        const std::size_t end = matchEnd(text, localEnd);
        if (end != npos) return RegexSpan{start, end};
        offset = localEnd;
    }
    return std::nullopt;
}

}  // namespace

std::vector<RegexSpan> all(std::string_view text) {
    std::vector<RegexSpan> matches;
    std::size_t from = 0;
    while (const std::optional<RegexSpan> match = findFrom(text, from)) {
        matches.push_back(*match);
        from = match->end;
    }
    return matches;
}

std::optional<RegexSpan> first(std::string_view text) { return findFrom(text, 0); }

}  // namespace marrowdeck::emailmatcher
