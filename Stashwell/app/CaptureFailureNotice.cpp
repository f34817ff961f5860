/*
 * Shows a failure notification at most once per repeat interval, measured on uptime.
 */
#include "app/CaptureFailureNotice.h"

#include "foundation/Log.h"
#include "platform/Clock.h"
#include "platform/Notifications.h"

namespace stashwell {

void CaptureFailureNotice::recordFailed(const QString& reason) {
    const double now = clock_.uptime();
    if (lastShown_ && now - *lastShown_ < repeatSeconds) return;
    // Set before showing, so a notification that fails also starts the interval: after one at 100,
    // a failure at 1899 is dropped and 1900 shows again.
    lastShown_ = now;
    const Result<void> shown = notifications_.show(
        title,
        QStringLiteral("The history can't be written (%1). What you copy now is not kept.").arg(reason));
    // The failure itself was logged where it happened.
    if (!shown)
        logWarning(logCapture,
                   QStringLiteral("couldn't show the capture failure notification: ") + shown.error().reason);
}

}  // namespace stashwell
