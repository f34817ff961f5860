/*
 * Subscribes in the constructor to logind's sleep signal and passes on only its false argument, as
 * didWake. The true sent before sleep is dropped, and without a connected bus nothing is
 * subscribed.
 */
#include "platform/linux/LogindWakeMonitor.h"

namespace stashwell {

LogindWakeMonitor::LogindWakeMonitor(QDBusConnection bus, QObject* parent) : WakeMonitor(parent) {
    if (!bus.isConnected()) return;
    connected_ =
        bus.connect(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                    QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"), this,
                    SLOT(prepareForSleep(bool)));
}

void LogindWakeMonitor::prepareForSleep(bool sleeping) {
    if (!sleeping) emit didWake();
}

}  // namespace stashwell
