#include "views/kit/PastingUnavailableText.h"

#include "foundation/KeyCaps.h"
#include "platform/AccessibilityTrust.h"

namespace stashwell {

QString pastingUnavailableText() {
    // Nothing is allowed per application on X11: the display offers the
    // extensions or it does not.
    return AccessibilityTrust::lackingText() +
           QStringLiteral(", so Stashwell can't paste for you or open with double-tap ") + keycap::control +
           QStringLiteral(" or ") + keycap::text({keycap::control, QStringLiteral("V")}) + QLatin1Char('.');
}

}  // namespace stashwell
