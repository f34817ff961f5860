#pragma once
// Tells when the computer has woken from sleep.
#include <QObject>

namespace stashwell {

class WakeMonitor : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    ~WakeMonitor() override = default;

signals:
    void didWake();
};

}  // namespace stashwell
