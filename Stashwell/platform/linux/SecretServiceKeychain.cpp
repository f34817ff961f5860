#include "platform/linux/SecretServiceKeychain.h"

#include <qt6keychain/keychain.h>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QEventLoop>
#include <QMap>
#include <QPointer>

namespace stashwell {

namespace {

constexpr int lockedQueryTimeoutMs = 5000;

void prepare(QKeychain::Job& job) {
    job.setInsecureFallback(false);  // a secret never lands in a plain file
}

void runToEnd(QKeychain::Job& job) {
    job.setAutoDelete(false);
    prepare(job);
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

PlatformError failureOf(const QKeychain::Job& job) {
    return {job.errorString(), static_cast<int>(job.error())};
}

PlatformError lockedFailure(const QString& reason) { return {reason, Keychain::lockedCode}; }

using Attributes = QMap<QString, QString>;

// A callback that is dropped once its context is gone; without a context it
// always runs.
template <typename T>
std::function<void(T)> guarded(QObject* context, std::function<void(T)> done) {
    return [context = QPointer<QObject>(context), hadContext = context != nullptr,
            done = std::move(done)](T value) {
        if (hadContext && !context) return;
        done(std::move(value));
    };
}

}  // namespace

void SecretServiceKeychain::askHoldsLockedSecret(const QString& service, const QString& account,
                                                 QObject* context,
                                                 std::function<void(std::optional<bool>)> done) {
    static const QMetaType registered = qDBusRegisterMetaType<Attributes>();
    Q_UNUSED(registered);
    QDBusMessage search = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.secrets"), QStringLiteral("/org/freedesktop/secrets"),
        QStringLiteral("org.freedesktop.Secret.Service"), QStringLiteral("SearchItems"));
    // The attributes QtKeychain gives its items: the key as "user", the service as "server".
    search << QVariant::fromValue(
        Attributes{{QStringLiteral("user"), account}, {QStringLiteral("server"), service}});
    auto* watcher = new QDBusPendingCallWatcher(
        QDBusConnection::sessionBus().asyncCall(search, lockedQueryTimeoutMs), nullptr);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [done = guarded(context, std::move(done))](QDBusPendingCallWatcher* finished) {
                         finished->deleteLater();
                         const QDBusMessage reply = finished->reply();
                         if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 2) {
                             done(std::nullopt);
                             return;
                         }
                         done(!qdbus_cast<QList<QDBusObjectPath>>(reply.arguments().at(1)).isEmpty());
                     });
}

void SecretServiceKeychain::read(const QString& service, const QString& account, QObject* context,
                                 std::function<void(ReadResult)> done) {
    auto* job = new QKeychain::ReadPasswordJob(service);
    job->setAutoDelete(true);  // the job goes once it has reported
    prepare(*job);
    job->setKey(account);
    QObject::connect(job, &QKeychain::Job::finished, job,
                     [service, account, context = QPointer<QObject>(context),
                      done = guarded(context, std::move(done))](QKeychain::Job* finished) {
                         switch (finished->error()) {
                             case QKeychain::NoError:
                                 done(static_cast<QKeychain::ReadPasswordJob*>(finished)->binaryData());
                                 return;
                             case QKeychain::EntryNotFound:
                                 // libsecret answers a lookup whose unlock prompt was
                                 // dismissed, or could not be shown, as if there were no
                                 // secret.
                                 askHoldsLockedSecret(
                                     service, account, context, [done](std::optional<bool> locked) {
                                         if (locked.value_or(false))
                                             done(lockedFailure(QStringLiteral("The keyring is locked")));
                                         else
                                             done(std::nullopt);
                                     });
                                 return;
                             case QKeychain::AccessDenied:
                             case QKeychain::AccessDeniedByUser:
                                 done(lockedFailure(finished->errorString()));
                                 return;
                             case QKeychain::CouldNotDeleteEntry:
                             case QKeychain::NoBackendAvailable:
                             case QKeychain::NotImplemented:
                             case QKeychain::OtherError:
                                 done(failureOf(*finished));
                                 return;
                         }
                         done(failureOf(*finished));
                     });
    job->start();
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
