#include "views/kit/PastingUnavailableText.h"

#include "platform/AccessibilityTrust.h"
#include "views/kit/KeyHint.h"

namespace stashwell {

QString pastingUnavailableText() {
    // A lone modifier is named without the "+" that joins it to a key.
    QString modifier = keyHintText({QStringLiteral("⌘")});
    if (modifier.endsWith(QLatin1Char('+'))) modifier.chop(1);
    // Nothing is allowed per application on X11: the display offers the
    // extensions or it does not.
    return AccessibilityTrust::lackingText() +
           QStringLiteral(", so Stashwell can't paste for you or open with double-tap ") + modifier +
           QStringLiteral(" or ") + keyHintText({QStringLiteral("⌘"), QStringLiteral("V")}) +
           QLatin1Char('.');
}

}  // namespace stashwell
