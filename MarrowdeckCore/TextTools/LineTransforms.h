#pragma once
// The line and white-space clean-ups of the local transforms. Lines are the
// pieces between line-break characters (LF, VT, FF, CR, NEL, LS, PS), each a
// split point of its own, so CR LF leaves an empty line between its two.
// Text must be well-formed UTF-8.
#include <string>
#include <string_view>

namespace marrowdeck::linetransforms {

// Blank runs inside lines become one space, lines are trimmed, leading blank
// lines go and runs of blank lines shrink to one.
std::string trimWhitespace(std::string_view text);
// The non-blank lines, trimmed, on one line separated by single spaces.
std::string joinLines(std::string_view text);
// Lines in the order a file browser lists names in the current locale:
// case-insensitive first, digit runs by value; empty lines first.
std::string sortLines(std::string_view text);
// Each line once, at its first place; canonically equivalent spellings are
// the same line.
std::string removeDuplicateLines(std::string_view text);

}  // namespace marrowdeck::linetransforms
