#pragma once
// Finds e-mail addresses with exactly the matches of the case-insensitive ICU
// pattern
//   [A-Z0-9._%+'-]+@[A-Z0-9.-]+\.[A-Z]{2,}
// in time linear in the text. The backtracking engine retries the pattern at
// every position of a long run of address characters without "@" (40,000
// characters take tens of seconds), and even a guard that skips those
// positions leaves it too slow for megabytes of text.
#include <optional>
#include <string_view>
#include <vector>

#include "MarrowdeckCore/Common/Regex.h"

namespace marrowdeck::emailmatcher {

// Every match, left to right, as byte spans of the text.
std::vector<RegexSpan> all(std::string_view text);
// The first match, if any.
std::optional<RegexSpan> first(std::string_view text);

}  // namespace marrowdeck::emailmatcher
