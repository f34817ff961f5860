#pragma once
// Regular expressions over UTF-8 text, on ICU's engine.
//
// A Regex holds one compiled pattern and never changes while matching, so a
// single object may be used from many threads at once. Fixed patterns are best
// built once per process as function-local statics, whose initialisation C++
// makes thread-safe:
//
//     static const Regex email(R"([\w.+-]+@[\w-]+(?:\.[\w-]+)+)", Regex::caseInsensitive);
//     for (const RegexMatch& m : email.findAll(text)) use(m.text(text));
//
// Matching reads the caller's bytes in place (no copy, no conversion to
// UTF-16); the text only has to stay alive for the duration of the call.
// Every offset is a byte offset into that UTF-8 text. Invalid bytes match as
// U+FFFD. Pattern syntax is ICU's (close to Perl's and Java's).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class RegexPattern;
U_NAMESPACE_END

namespace marrowdeck {

// A pattern that does not compile, or a match that could not run.
class RegexError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A match that ran past the limit set with Regex::setTimeLimit.
class RegexTimeoutError : public RegexError {
public:
    RegexTimeoutError();
};

// A byte range of the subject text; `begin == npos` for a group that took no
// part in the match.
struct RegexSpan {
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);
    std::size_t begin = npos;
    std::size_t end = npos;

    bool matched() const { return begin != npos; }
    std::size_t length() const { return matched() ? end - begin : 0; }
    // The bytes of this span in the text that was matched ("" when unmatched).
    std::string_view in(std::string_view subject) const {
        return matched() ? subject.substr(begin, end - begin) : std::string_view();
    }
    friend bool operator==(const RegexSpan&, const RegexSpan&) = default;
};

struct RegexMatch {
    // spans[0] is the whole match, spans[i] capture group i.
    std::vector<RegexSpan> spans;

    std::size_t begin() const { return spans[0].begin; }
    std::size_t end() const { return spans[0].end; }
    const RegexSpan& group(std::size_t index) const { return spans.at(index); }
    std::string_view text(std::string_view subject, std::size_t index = 0) const {
        return group(index).in(subject);
    }
};

class Regex {
public:
    // Flags, combined with |.
    static constexpr uint32_t caseInsensitive = 1u << 0;
    static constexpr uint32_t multiline = 1u << 1;  // ^ and $ at line ends
    static constexpr uint32_t dotAll = 1u << 2;     // . matches line ends
    static constexpr uint32_t comments = 1u << 3;   // white space and #comments in the pattern

    // Compiles the pattern; throws RegexError naming the offending offset.
    explicit Regex(std::string_view pattern, uint32_t flags = 0);
    ~Regex();
    Regex(Regex&&) noexcept;
    Regex& operator=(Regex&&) noexcept;
    Regex(const Regex&) = delete;
    Regex& operator=(const Regex&) = delete;

    // Bounds the work of each single match, in ICU's engine steps (roughly
    // milliseconds); a match that passes it throws RegexTimeoutError. 0 (the
    // default) means no limit. Set it before sharing the object.
    void setTimeLimit(int32_t limit) { timeLimit_ = limit; }
    int32_t timeLimit() const { return timeLimit_; }

    // Number of capture groups, and the number of a named group (-1 if none).
    int groupCount() const;
    int groupNumber(std::string_view name) const;

    // The first match at or after byte offset `from`.
    std::optional<RegexMatch> find(std::string_view text, std::size_t from = 0) const;
    // Every non-overlapping match, left to right, at most `maxMatches`.
    std::vector<RegexMatch> findAll(std::string_view text,
                                    std::size_t maxMatches = static_cast<std::size_t>(-1)) const;
    // The same two searches over UTF-16 text, with offsets in UTF-16 code
    // units. ICU matches UTF-16 about twice as fast as UTF-8, which pays when
    // many patterns scan one long text.
    std::optional<RegexMatch> find(std::u16string_view text, std::size_t from = 0) const;
    std::vector<RegexMatch> findAll(std::u16string_view text,
                                    std::size_t maxMatches = static_cast<std::size_t>(-1)) const;
    // True when some part of the text matches.
    bool contains(std::string_view text) const { return find(text).has_value(); }
    // The match of the whole text, if the pattern matches all of it.
    std::optional<RegexMatch> matchWhole(std::string_view text) const;
    bool matchesWhole(std::string_view text) const { return matchWhole(text).has_value(); }

private:
    std::unique_ptr<icu::RegexPattern> pattern_;
    int32_t timeLimit_ = 0;
};

}  // namespace marrowdeck
