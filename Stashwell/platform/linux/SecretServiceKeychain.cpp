#include "platform/linux/SecretServiceKeychain.h"

#include <qt6keychain/keychain.h>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QMap>
#include <QPointer>

#include "platform/ContextGuard.h"

namespace stashwell {

namespace {

constexpr int lockedQueryTimeoutMs = 5000;

PlatformError failureOf(const QKeychain::Job& job) {
    return {job.errorString(), static_cast<int>(job.error())};
}

PlatformError lockedFailure(const QString& reason) { return {reason, Keychain::lockedCode}; }

// What a job's error means for a write or a removal: a store that is locked,
// or whose unlock was declined, holds on to what it has.
PlatformError writeFailureOf(const QKeychain::Job& job) {
    switch (job.error()) {
        case QKeychain::AccessDenied:
        case QKeychain::AccessDeniedByUser:
            return lockedFailure(job.errorString());
        default:
            return failureOf(job);
    }
}

// Runs the job without waiting for it: `finished` gets it once it has
// ended, and the job goes after that.
void startJob(QKeychain::Job* job, std::function<void(const QKeychain::Job&)> finished) {
    job->setAutoDelete(true);
    job->setInsecureFallback(false);  // a secret never lands in a plain file
    QObject::connect(job, &QKeychain::Job::finished, job,
                     [finished = std::move(finished)](QKeychain::Job* ended) { finished(*ended); });
    job->start();
}

using Attributes = QMap<QString, QString>;

// Where the Secret Service holds the account's secret.
struct Holding {
    bool unlocked = false;
    bool locked = false;
};

// Asks the Secret Service, without unlocking anything and without waiting
// for the answer, where it holds the account's secret; none when the
// service cannot be asked. `done` always runs, on the main thread (at once
// when there is no bus to ask).
void askHolding(const QString& service, const QString& account,
                std::function<void(std::optional<Holding>)> done) {
    static const QMetaType registered = qDBusRegisterMetaType<Attributes>();
    Q_UNUSED(registered);
    QDBusMessage search = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.secrets"), QStringLiteral("/org/freedesktop/secrets"),
        QStringLiteral("org.freedesktop.Secret.Service"), QStringLiteral("SearchItems"));
    // The attributes QtKeychain gives its items: the key as "user", the service as "server".
    search << QVariant::fromValue(
        Attributes{{QStringLiteral("user"), account}, {QStringLiteral("server"), service}});
    const QDBusConnection bus = QDBusConnection::sessionBus();
    // A call on no bus is no call at all, and would never finish.
    if (!bus.isConnected()) {
        done(std::nullopt);
        return;
    }
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(search, lockedQueryTimeoutMs), nullptr);
    QObject::connect(
        watcher, &QDBusPendingCallWatcher::finished, watcher,
        [done = std::move(done)](QDBusPendingCallWatcher* finished) {
            finished->deleteLater();
            const QDBusMessage reply = finished->reply();
            if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 2) {
                done(std::nullopt);
                return;
            }
            done(Holding{!qdbus_cast<QList<QDBusObjectPath>>(reply.arguments().at(0)).isEmpty(),
                         !qdbus_cast<QList<QDBusObjectPath>>(reply.arguments().at(1)).isEmpty()});
        });
}

}  // namespace

void SecretServiceKeychain::askHoldsLockedSecret(const QString& service, const QString& account,
                                                 QObject* context,
                                                 std::function<void(std::optional<bool>)> done) {
    askHolding(service, account,
               [done = guardedBy(context, std::move(done))](std::optional<Holding> holding) {
                   if (!holding)
                       done(std::nullopt);
                   else
                       done(holding->locked);
               });
}

void SecretServiceKeychain::read(const QString& service, const QString& account, QObject* context,
                                 std::function<void(ReadResult)> done) {
    auto* job = new QKeychain::ReadPasswordJob(service);
    job->setKey(account);
    startJob(job, [service, account, context = QPointer<QObject>(context),
                   done = guardedBy(context, std::move(done))](const QKeychain::Job& finished) {
        switch (finished.error()) {
            case QKeychain::NoError:
                done(static_cast<const QKeychain::ReadPasswordJob&>(finished).binaryData());
                return;
            case QKeychain::EntryNotFound:
                // libsecret answers a lookup whose unlock prompt was
                // dismissed, or could not be shown, as if there were no
                // secret.
                askHoldsLockedSecret(service, account, context, [done](std::optional<bool> locked) {
                    if (locked.value_or(false))
                        done(lockedFailure(QStringLiteral("The keyring is locked")));
                    else
                        done(std::nullopt);
                });
                return;
            case QKeychain::AccessDenied:
            case QKeychain::AccessDeniedByUser:
                done(lockedFailure(finished.errorString()));
                return;
            case QKeychain::CouldNotDeleteEntry:
            case QKeychain::NoBackendAvailable:
            case QKeychain::NotImplemented:
            case QKeychain::OtherError:
                done(failureOf(finished));
                return;
        }
        done(failureOf(finished));
    });
}

void SecretServiceKeychain::write(const QString& service, const QString& account, const QByteArray& secret,
                                  const QString&, QObject* context, std::function<void(Result<void>)> done) {
    // QtKeychain names the item after service and key; it takes no label.
    auto* job = new QKeychain::WritePasswordJob(service);
    job->setKey(account);
    job->setBinaryData(secret);
    startJob(job, [done = guardedBy(context, std::move(done))](const QKeychain::Job& finished) {
        if (finished.error() != QKeychain::NoError)
            done(writeFailureOf(finished));
        else
            done(Result<void>::success());
    });
}

void SecretServiceKeychain::remove(const QString& service, const QString& account, QObject* context,
                                   std::function<void(Result<void>)> done) {
    auto answer = guardedBy(context, std::move(done));
    // libsecret removes only what is unlocked, and reports a locked secret
    // left in place as removed: what the store holds is asked before and
    // after, and only a store that holds nothing any more is a success.
    auto removeAndCheck = [service, account, answer] {
        auto* job = new QKeychain::DeletePasswordJob(service);
        job->setKey(account);
        startJob(job, [service, account, answer](const QKeychain::Job& finished) {
            const std::optional<PlatformError> jobFailure =
                finished.error() == QKeychain::NoError || finished.error() == QKeychain::EntryNotFound
                    ? std::nullopt
                    : std::optional(writeFailureOf(finished));
            askHolding(service, account, [answer, jobFailure](std::optional<Holding> after) {
                if (after && after->locked)
                    answer(lockedFailure(
                        QStringLiteral("The keyring is locked, and the secret is still in it")));
                else if (after && after->unlocked)
                    answer(jobFailure.value_or(PlatformError{QStringLiteral("The keyring kept the secret")}));
                else if (!after && jobFailure)  // the job's word is all there is
                    answer(*jobFailure);
                else
                    answer(Result<void>::success());
            });
        });
    };
    askHolding(service, account, [service, account, answer, removeAndCheck](std::optional<Holding> before) {
        if (before && !before->locked && !before->unlocked) {
            answer(Result<void>::success());  // nothing to remove
            return;
        }
        if (!before || !before->locked) {
            removeAndCheck();
            return;
        }
        // A locked secret: the store is asked to unlock it, as a read does
        // (with its own prompt), and the removal follows whatever the answer.
        auto* unlock = new QKeychain::ReadPasswordJob(service);
        unlock->setKey(account);
        startJob(unlock, [removeAndCheck](const QKeychain::Job&) { removeAndCheck(); });
    });
}

}  // namespace stashwell
