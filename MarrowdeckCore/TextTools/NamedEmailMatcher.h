#pragma once
// Finds a name followed by an address in angle brackets, such as
//   "Doe, Jane" <jane@example.com>   or   Jane Doe <jane@example.com>
// with exactly the matches of the ICU pattern
//   \s*(?:"([^"]*)"|([^"<>,;\n]*?))\s*<([^<>\s]+@[^<>\s]+)>
// (leftmost match, groups as that pattern's backtracking picks them), but in
// time linear in the text: the backtracking engine retries every start
// position over the rest of the line and takes minutes on a long line without
// an address.
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "MarrowdeckCore/Common/Regex.h"

namespace marrowdeck {

struct NamedEmailMatch {
    RegexSpan whole;
    RegexSpan quotedName;  // group 1: unmatched unless the name was in double quotes
    RegexSpan bareName;    // group 2: unmatched when the name was quoted; may be empty
    RegexSpan address;     // group 3
};

class NamedEmailMatcher {
public:
    // Reads `text`, which must stay alive while the matcher is used.
    explicit NamedEmailMatcher(std::string_view text);

    // The first match at or after `from`; successive calls must not go back.
    std::optional<NamedEmailMatch> find(std::size_t from);

    static std::optional<NamedEmailMatch> first(std::string_view text);
    static std::vector<NamedEmailMatch> all(std::string_view text);

private:
    std::optional<NamedEmailMatch> matchAt(std::size_t start);
    std::optional<NamedEmailMatch> quotedAt(std::size_t start, std::size_t quote);
    std::optional<NamedEmailMatch> bareAt(std::size_t start, std::size_t nameStart);
    // End of the address "<...@...>" that starts at `angle`, or npos.
    std::size_t addressEnd(std::size_t angle);
    std::size_t skipWhitespace(std::size_t offset) const;

    std::string_view text_;
    // Forward-only caches: each holds the answer for the last position asked,
    // and positions asked only grow, which keeps a whole scan linear.
    std::size_t nonSpaceFrom_ = std::string_view::npos, nonSpace_ = 0;
    std::size_t quoteFrom_ = std::string_view::npos, quote_ = 0;
    std::size_t delimiterFrom_ = std::string_view::npos, delimiter_ = 0;
    std::size_t angle_ = std::string_view::npos, angleEnd_ = 0;
    std::size_t quoteAngleFor_ = std::string_view::npos, quoteAngle_ = 0;
    std::size_t delimiterAngleFor_ = std::string_view::npos, delimiterAngle_ = 0;
};

}  // namespace marrowdeck
