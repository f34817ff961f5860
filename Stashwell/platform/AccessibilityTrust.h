#pragma once
// Whether we may watch keys system-wide and send synthetic keys: the
// counterpart of being trusted for accessibility. On X11 nothing is granted
// per application; the display either offers the extensions or it does not.
#include <QString>

namespace stashwell {

class AccessibilityTrust {
public:
    virtual ~AccessibilityTrust() = default;

    virtual bool isTrusted() = 0;
    // Asks for the permission where the system can grant it; returns whether
    // we are trusted now.
    virtual bool requestTrust() = 0;

    // What an untrusted display lacks, as every surface that says so words
    // it (the palette's banner and empty list, the tour, the paste toast).
    static QString lackingText() { return QStringLiteral("This display doesn't offer XTEST and XInput 2.1"); }
};

}  // namespace stashwell
