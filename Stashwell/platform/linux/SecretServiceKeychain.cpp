#include "platform/linux/SecretServiceKeychain.h"

#include <qt6keychain/keychain.h>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QEventLoop>
#include <QMap>

namespace stashwell {

namespace {

void runToEnd(QKeychain::Job& job) {
    job.setAutoDelete(false);
    job.setInsecureFallback(false);  // a secret never lands in a plain file
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

PlatformError failureOf(const QKeychain::Job& job) {
    return {job.errorString(), static_cast<int>(job.error())};
}

using Attributes = QMap<QString, QString>;

}  // namespace

std::optional<bool> SecretServiceKeychain::holdsLockedSecret(const QString& service, const QString& account) {
    static const QMetaType registered = qDBusRegisterMetaType<Attributes>();
    Q_UNUSED(registered);
    QDBusMessage search = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.secrets"), QStringLiteral("/org/freedesktop/secrets"),
        QStringLiteral("org.freedesktop.Secret.Service"), QStringLiteral("SearchItems"));
    // The attributes QtKeychain gives its items: the key as "user", the service as "server".
    search << QVariant::fromValue(
        Attributes{{QStringLiteral("user"), account}, {QStringLiteral("server"), service}});
    const QDBusMessage reply = QDBusConnection::sessionBus().call(search, QDBus::Block, 5000);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 2) return std::nullopt;
    return !qdbus_cast<QList<QDBusObjectPath>>(reply.arguments().at(1)).isEmpty();
}

Result<std::optional<QByteArray>> SecretServiceKeychain::read(const QString& service,
                                                              const QString& account) {
    QKeychain::ReadPasswordJob job(service);
    job.setKey(account);
    runToEnd(job);
    switch (job.error()) {
        case QKeychain::NoError:
            return job.binaryData();
        case QKeychain::EntryNotFound:
            // libsecret answers a lookup whose unlock prompt was dismissed, or
            // could not be shown, as if there were no secret.
            if (holdsLockedSecret(service, account).value_or(false))
                return PlatformError{QStringLiteral("The keyring is locked"),
                                     static_cast<int>(QKeychain::AccessDenied)};
            return std::nullopt;
        default:
            return failureOf(job);
    }
}

Result<void> SecretServiceKeychain::write(const QString& service, const QString& account,
                                          const QByteArray& secret, const QString&) {
    // QtKeychain names the item after service and key; it takes no label.
    QKeychain::WritePasswordJob job(service);
    job.setKey(account);
    job.setBinaryData(secret);
    runToEnd(job);
    if (job.error() != QKeychain::NoError) return failureOf(job);
    return Result<void>::success();
}

Result<void> SecretServiceKeychain::remove(const QString& service, const QString& account) {
    QKeychain::DeletePasswordJob job(service);
    job.setKey(account);
    runToEnd(job);
    if (job.error() != QKeychain::NoError && job.error() != QKeychain::EntryNotFound) return failureOf(job);
    return Result<void>::success();
}

}  // namespace stashwell
