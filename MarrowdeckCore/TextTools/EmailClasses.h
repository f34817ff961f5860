#pragma once
// The character classes of an e-mail address as the case-insensitive pattern
//   [A-Z0-9._%+'-]+@[A-Z0-9.-]+\.[A-Z]{2,}
// reads them, closed over case as ICU closes the pattern's classes. The
// address finder and the saved-item kind both read addresses by them.
#include <unicode/uniset.h>

namespace marrowdeck::emailclasses {

// [A-Z0-9._%+'-]: the part before "@".
const icu::UnicodeSet& local();
// [A-Z0-9.-]: the domain.
const icu::UnicodeSet& domain();
// [A-Z]: the top-level domain.
const icu::UnicodeSet& letter();

}  // namespace marrowdeck::emailclasses
