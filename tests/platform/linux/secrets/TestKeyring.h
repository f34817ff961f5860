#pragma once
// A gnome-keyring daemon on this test process's private session bus
// (tests/support/with-display.sh gives each run its own), unlocked with a
// throwaway password; its files live under the run's temporary XDG folders.
// The tests lock it, take away its unlock prompt and stop its process, as a
// user's keyring is locked, dismissed or hung.
#include <gtest/gtest.h>

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusVariant>
#include <QProcess>

#include <signal.h>
#include <optional>

#include "support/qt/TestDeadline.h"

namespace testkeyring {

inline constexpr char password[] = "test-password";

// Starts the daemon once for the whole process; false when there is no
// session bus or no daemon to start.
inline bool start() {
    static const bool started = [] {
        if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) return false;
        QProcess daemon;
        daemon.start(QStringLiteral("gnome-keyring-daemon"),
                     {QStringLiteral("--unlock"), QStringLiteral("--components=secrets")});
        if (!daemon.waitForStarted(testsupport::promptDeadlineMs)) return false;
        daemon.write(password);
        daemon.closeWriteChannel();
        return daemon.waitForFinished(testsupport::promptDeadlineMs) && daemon.exitCode() == 0;
    }();
    return started;
}

inline QDBusMessage serviceCall(const QString& method, const QList<QVariant>& arguments,
                                const QString& interface = QStringLiteral("org.freedesktop.Secret.Service")) {
    QDBusMessage call =
        QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.secrets"),
                                       QStringLiteral("/org/freedesktop/secrets"), interface, method);
    call.setArguments(arguments);
    return QDBusConnection::sessionBus().call(call, QDBus::Block, testsupport::promptDeadlineMs);
}

inline const QDBusObjectPath login{QStringLiteral("/org/freedesktop/secrets/collection/login")};

inline bool lock() {
    const QDBusMessage locked =
        serviceCall(QStringLiteral("Lock"), {QVariant::fromValue(QList<QDBusObjectPath>{login})});
    return locked.type() == QDBusMessage::ReplyMessage;
}

// Unlocks the keyring with its password through the daemon's own interface,
// which asks nobody.
inline bool unlockWithPassword() {
    const QDBusMessage session =
        serviceCall(QStringLiteral("OpenSession"),
                    {QStringLiteral("plain"), QVariant::fromValue(QDBusVariant(QString()))});
    if (session.type() != QDBusMessage::ReplyMessage) return false;
    const QDBusObjectPath sessionPath = qdbus_cast<QDBusObjectPath>(session.arguments().at(1));
    QDBusArgument secret;
    secret.beginStructure();
    secret << sessionPath << QByteArray() << QByteArray(password) << QStringLiteral("text/plain");
    secret.endStructure();
    const QDBusMessage unlocked = serviceCall(
        QStringLiteral("UnlockWithMasterPassword"), {QVariant::fromValue(login), QVariant::fromValue(secret)},
        QStringLiteral("org.gnome.keyring.InternalUnsupportedGuiltRiddenInterface"));
    return unlocked.type() == QDBusMessage::ReplyMessage;
}

// While it lives, an unlock prompt finds nobody to show it: this process
// holds the prompter's name and answers none of its calls, as when the user
// dismisses the prompt.
class NoPrompter {
public:
    NoPrompter()
        : held_(QDBusConnection::sessionBus().registerService(
              QStringLiteral("org.gnome.keyring.SystemPrompter"))) {}
    ~NoPrompter() {
        if (held_)
            QDBusConnection::sessionBus().unregisterService(
                QStringLiteral("org.gnome.keyring.SystemPrompter"));
    }
    NoPrompter(const NoPrompter&) = delete;
    NoPrompter& operator=(const NoPrompter&) = delete;
    bool held() const { return held_; }

private:
    bool held_;
};

// The daemon's process, as the bus knows it.
inline std::optional<qint64> daemonProcess() {
    const QDBusReply<uint> pid =
        QDBusConnection::sessionBus().interface()->servicePid(QStringLiteral("org.freedesktop.secrets"));
    if (!pid.isValid() || pid.value() == 0) return std::nullopt;
    return qint64(pid.value());
}

// While it lives, the daemon's process is stopped (SIGSTOP): every call to
// it waits, as with a keyring that hangs. It goes on (SIGCONT) when this
// goes, or when told to.
class Stopped {
public:
    Stopped() : pid_(daemonProcess()) {
        if (pid_) stopped_ = ::kill(pid_t(*pid_), SIGSTOP) == 0;
    }
    ~Stopped() { resume(); }
    Stopped(const Stopped&) = delete;
    Stopped& operator=(const Stopped&) = delete;
    bool stopped() const { return stopped_; }
    void resume() {
        if (stopped_) ::kill(pid_t(*pid_), SIGCONT);
        stopped_ = false;
    }

private:
    std::optional<qint64> pid_;
    bool stopped_ = false;
};

}  // namespace testkeyring
