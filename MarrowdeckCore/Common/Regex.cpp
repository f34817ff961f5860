/*
 * Runs searches on ICU's engine and hands the results back as offsets into the caller's own text.
 * Every search builds a short-lived Session, which opens the text as a UText and attaches a fresh
 * matcher made from the shared compiled pattern; the helpers then run that matcher and copy its
 * group positions into a RegexMatch. Because all mutable matching state lives in the Session, the
 * Regex itself stays unchanged during a search. ICU reports errors through status codes, which the
 * searches turn into exceptions.
 */
#include "MarrowdeckCore/Common/Regex.h"

#include <algorithm>

#include <unicode/regex.h>
#include <unicode/utext.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

namespace marrowdeck {
namespace {

// Bits outside these four are ignored. For example, caseInsensitive | dotAll is 1 | 4 = 5 and
// yields UREGEX_CASE_INSENSITIVE | UREGEX_DOTALL.
uint32_t icuFlags(uint32_t flags) {
    uint32_t result = 0;
    if (flags & Regex::caseInsensitive) result |= UREGEX_CASE_INSENSITIVE;
    if (flags & Regex::multiline) result |= UREGEX_MULTILINE;
    if (flags & Regex::dotAll) result |= UREGEX_DOTALL;
    if (flags & Regex::comments) result |= UREGEX_COMMENTS;
    return result;
}

// The time-out code is itself a failure code, so it has to be tested first or callers would get a
// plain RegexError. ICU's warning codes pass without an exception.
void throwOnFailure(UErrorCode status) {
    if (status == U_REGEX_TIME_OUT) throw RegexTimeoutError();
    if (U_FAILURE(status)) throw RegexError(std::string("Regular expression failed: ") + u_errorName(status));
}

// One matcher over one UTF-8 text, alive for a single call. The UText reads
// the caller's bytes in place, so offsets come back as UTF-8 byte offsets.
class Session {
public:
    Session(const icu::RegexPattern& pattern, std::string_view text, int32_t timeLimit) {
        UErrorCode status = U_ZERO_ERROR;
        utext_openUTF8(&text_, text.data(), static_cast<int64_t>(text.size()), &status);
        throwOnFailure(status);
        start(pattern, timeLimit);
    }
    // Over UTF-16 the whole text is one chunk, and ICU takes its fast path.
    Session(const icu::RegexPattern& pattern, std::u16string_view text, int32_t timeLimit) {
        UErrorCode status = U_ZERO_ERROR;
        utext_openUChars(&text_, text.data(), static_cast<int64_t>(text.size()), &status);
        throwOnFailure(status);
        start(pattern, timeLimit);
    }
    ~Session() {
        // The matcher must go before its text is closed. Left to member destruction it would
        // outlive the close, since members are destroyed after this body.
        matcher_.reset();
        utext_close(&text_);
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    icu::RegexMatcher& matcher() { return *matcher_; }

    // Call this only after a successful find or matches: without a current match ICU sets an error
    // status and this throws.
    RegexMatch current() {
        UErrorCode status = U_ZERO_ERROR;
        const int32_t groups = matcher_->groupCount();
        RegexMatch match;
        match.spans.resize(static_cast<std::size_t>(groups) + 1);
        for (int32_t group = 0; group <= groups; ++group) {
            const int64_t begin = matcher_->start64(group, status);
            const int64_t end = matcher_->end64(group, status);
            throwOnFailure(status);
            // ICU gives -1 for a group that took no part, and its span then keeps npos. Matching
            // (a)|(b) against "b" sets spans 0 and 2 to {0, 1} and leaves span 1 unmatched.
            if (begin >= 0)
                match.spans[static_cast<std::size_t>(group)] = {static_cast<std::size_t>(begin),
                                                                static_cast<std::size_t>(end)};
        }
        return match;
    }

private:
    // Both constructors call this once text_ is open, because the matcher is created without input
    // and then pointed at it.
    void start(const icu::RegexPattern& pattern, int32_t timeLimit) {
        UErrorCode status = U_ZERO_ERROR;
        matcher_.reset(pattern.matcher(status));
        throwOnFailure(status);
        matcher_->reset(&text_);
        if (timeLimit > 0) {
            matcher_->setTimeLimit(timeLimit, status);
            throwOnFailure(status);
        }
    }

    UText text_ = UTEXT_INITIALIZER;
    std::unique_ptr<icu::RegexMatcher> matcher_;
};

// `from` counts in the text's own units, bytes or UTF-16 code units. The text before it still
// belongs to the input, so ^ does not match there just because the search starts there.
std::optional<RegexMatch> findFrom(Session& session, std::size_t from) {
    UErrorCode status = U_ZERO_ERROR;
    const bool found = session.matcher().find(static_cast<int64_t>(from), status);
    throwOnFailure(status);
    if (!found) return std::nullopt;
    return session.current();
}

std::vector<RegexMatch> findEach(Session& session, std::size_t maxMatches) {
    std::vector<RegexMatch> matches;
    UErrorCode status = U_ZERO_ERROR;
    // RegexMatcher::find moves past empty matches by itself.
    while (matches.size() < maxMatches && session.matcher().find(status)) {
        throwOnFailure(status);
        matches.push_back(session.current());
    }
    // find also returns false when it fails, which ends the loop. Without this check a time-out
    // would pass for a complete but shorter list.
    throwOnFailure(status);
    return matches;
}

}  // namespace

RegexTimeoutError::RegexTimeoutError() : RegexError("The search pattern took too long.") {}

Regex::Regex(std::string_view pattern, uint32_t flags) {
    UErrorCode status = U_ZERO_ERROR;
    UParseError parseError{};
    UText text = UTEXT_INITIALIZER;
    utext_openUTF8(&text, pattern.data(), static_cast<int64_t>(pattern.size()), &status);
    if (U_SUCCESS(status))
        pattern_.reset(icu::RegexPattern::compile(&text, icuFlags(flags), parseError, status));
    // Closed before the status is examined, so that the throwing path releases the UText too.
    utext_close(&text);
    if (U_FAILURE(status) || !pattern_) {
        pattern_.reset();
        throw RegexError("Invalid regular expression at offset " + std::to_string(parseError.offset) + ": " +
                         u_errorName(status));
    }
}

// These are defined here because the header only forward-declares icu::RegexPattern, and
// unique_ptr needs the complete type to delete it. A moved-from Regex holds no pattern, so it may
// only be assigned to or destroyed.
Regex::~Regex() = default;
Regex::Regex(Regex&&) noexcept = default;
Regex& Regex::operator=(Regex&&) noexcept = default;

// ICU reads the count from a matcher, so a temporary one is made. The whole match is not counted:
// (a)(b) gives 2.
int Regex::groupCount() const {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> matcher(pattern_->matcher(status));
    return U_SUCCESS(status) ? matcher->groupCount() : 0;
}

int Regex::groupNumber(std::string_view name) const {
    UErrorCode status = U_ZERO_ERROR;
    const int32_t number =
        pattern_->groupNumberFromName(name.data(), static_cast<int32_t>(name.size()), status);
    return U_SUCCESS(status) ? number : -1;
}

std::optional<RegexMatch> Regex::find(std::string_view text, std::size_t from) const {
    // `from` equal to the size is allowed, since a pattern can still match the empty string at the
    // end.
    if (from > text.size()) return std::nullopt;
    // Start on a code point boundary: a search from inside a sequence would
    // otherwise see its trailing bytes as invalid characters.
    while (from < text.size() && U8_IS_TRAIL(static_cast<uint8_t>(text[from]))) ++from;
    Session session(*pattern_, text, timeLimit_);
    return findFrom(session, from);
}

std::optional<RegexMatch> Regex::find(std::u16string_view text, std::size_t from) const {
    if (from > text.size()) return std::nullopt;
    // Only the second half of a surrogate pair is stepped over. An unpaired trail unit counts as a
    // character of its own and remains a valid start.
    if (from > 0 && from < text.size() && U16_IS_TRAIL(text[from]) && U16_IS_LEAD(text[from - 1])) ++from;
    Session session(*pattern_, text, timeLimit_);
    return findFrom(session, from);
}

std::vector<RegexMatch> Regex::findAll(std::string_view text, std::size_t maxMatches) const {
    if (maxMatches == 0) return {};
    Session session(*pattern_, text, timeLimit_);
    return findEach(session, maxMatches);
}

std::vector<RegexMatch> Regex::findAll(std::u16string_view text, std::size_t maxMatches) const {
    if (maxMatches == 0) return {};
    Session session(*pattern_, text, timeLimit_);
    return findEach(session, maxMatches);
}

// Unlike find, matches makes the engine backtrack until the match reaches the end of the text: for
// a|ab over "ab", find yields {0, 1} and this yields {0, 2}.
std::optional<RegexMatch> Regex::matchWhole(std::string_view text) const {
    Session session(*pattern_, text, timeLimit_);
    UErrorCode status = U_ZERO_ERROR;
    const bool matched = session.matcher().matches(status);
    throwOnFailure(status);
    if (!matched) return std::nullopt;
    return session.current();
}

}  // namespace marrowdeck
