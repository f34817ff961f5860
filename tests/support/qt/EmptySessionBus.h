#pragma once
// A session bus of the test's own that can start no service: its
// configuration lists no service folders, so what the machine has installed
// (a notification daemon that the desktop's bus would start on the first
// call, say) is not there. For tests that need to know which services are
// on the bus. The bus ends with the object.
#include <QDBusConnection>
#include <QProcess>
#include <QTemporaryDir>

namespace testsupport {

class EmptySessionBus {
public:
    EmptySessionBus();
    ~EmptySessionBus();
    EmptySessionBus(const EmptySessionBus&) = delete;
    EmptySessionBus& operator=(const EmptySessionBus&) = delete;

    // Empty when the bus did not start; `failure()` then says why.
    QString address() const { return address_; }
    QString failure() const { return failure_; }
    // A connection of its own under `name`, closed with the bus.
    QDBusConnection connect(const QString& name);

private:
    QTemporaryDir folder_;
    QProcess daemon_;
    QString address_;
    QString failure_;
    QStringList connections_;
};

}  // namespace testsupport
