#pragma once
// The two whole-text tests of the saved-kind guess, with exactly the answers
// of the case-insensitive ICU patterns
//   e-mail:      ^[A-Z0-9._%+'-]+@[A-Z0-9.-]+\.[A-Z]{2,}$
//   bare domain: ^(www\.)?[a-z0-9-]+(\.[a-z0-9-]+)+(/\S*)?$
// (searched, so "$" also allows one final line break) in one pass over the
// text. The backtracking engine keeps a stack frame per repeated group or
// counted letter, so a path, a run of labels or a top-level "domain" of a few
// megabytes overflows its stack and the match throws.
#include <string_view>

namespace marrowdeck::savedkindmatcher {

bool isEmailAddress(std::string_view text);
bool isBareDomain(std::string_view text);

}  // namespace marrowdeck::savedkindmatcher
