/*
 * Builds each character set on first use and returns a reference to that same set afterwards;
 * initialization of a function-local static is thread-safe.
 */
#include "MarrowdeckCore/TextTools/EmailClasses.h"

#include <memory>

#include "MarrowdeckCore/Common/Unicode.h"

namespace marrowdeck::emailclasses {

const icu::UnicodeSet& local() {
    // The doubled backslash passes one to ICU, which then reads "-" literally, not as a range.
    static const std::unique_ptr<icu::UnicodeSet> set = unicode::caseInsensitiveClass(u"[A-Z0-9._%+'\\-]");
    return *set;
}

const icu::UnicodeSet& domain() {
    static const std::unique_ptr<icu::UnicodeSet> set = unicode::caseInsensitiveClass(u"[A-Z0-9.\\-]");
    return *set;
}

const icu::UnicodeSet& letter() {
    static const std::unique_ptr<icu::UnicodeSet> set = unicode::caseInsensitiveClass(u"[A-Z]");
    return *set;
}

}  // namespace marrowdeck::emailclasses
