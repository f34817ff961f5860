#pragma once
// Wake-ups from logind: PrepareForSleep(false) on the system bus is sent as
// the machine resumes. Without a reachable logind nothing is ever reported.
#include "platform/WakeMonitor.h"

#include <QDBusConnection>

namespace stashwell {

class LogindWakeMonitor final : public WakeMonitor {
    Q_OBJECT

public:
    // The bus is a parameter so tests can stand in for logind on a private bus.
    explicit LogindWakeMonitor(QDBusConnection bus = QDBusConnection::systemBus(), QObject* parent = nullptr);

    bool isConnected() const { return connected_; }

private slots:
    void prepareForSleep(bool sleeping);

private:
    bool connected_ = false;
};

}  // namespace stashwell
