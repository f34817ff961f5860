#include "app/RefusedStart.h"

#include <cstdio>

#include "foundation/Log.h"
#include "platform/Notifications.h"

namespace stashwell::refusedStart {

void report(Notifications& notifications) {
    logError(logApp, reason);
    std::fprintf(stderr, "stashwell: %s\n", reason.toLocal8Bit().constData());
    const Result<void> shown = notifications.show(title, body);
    if (!shown)
        logWarning(logApp,
                   QStringLiteral("couldn't show the refused start's notice: ") + shown.error().reason);
}

}  // namespace stashwell::refusedStart
