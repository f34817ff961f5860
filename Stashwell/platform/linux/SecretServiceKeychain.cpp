#include "platform/linux/SecretServiceKeychain.h"

#include <qt6keychain/keychain.h>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QLoggingCategory>
#include <QMap>
#include <QPointer>

#include <memory>

#include "platform/ContextGuard.h"

namespace stashwell {

namespace {

// The application's "app" category; the platform layer cannot see the
// application's table of categories.
Q_LOGGING_CATEGORY(logKeyring, "stashwell.app")

constexpr int holdingQueryTimeoutMs = 5000;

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

// Makes the call on the session bus without waiting for it: `finished` gets
// the reply, or the error (a time-out after holdingQueryTimeoutMs), on the
// main thread; false, with nothing called, when there is no bus (a call on
// no bus is no call at all, and would never finish).
bool callService(const QDBusMessage& call, std::function<void(const QDBusMessage& reply)> finished) {
    static const QMetaType registered = qDBusRegisterMetaType<Attributes>();
    Q_UNUSED(registered);
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return false;
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, holdingQueryTimeoutMs), nullptr);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [finished = std::move(finished)](QDBusPendingCallWatcher* ended) {
                         ended->deleteLater();
                         finished(ended->reply());
                     });
    return true;
}

// The service's search for the items with these attributes. QtKeychain gives
// its items the key as "user" and the service as "server".
QDBusMessage searchCall(const Attributes& attributes) {
    QDBusMessage search = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.secrets"), QStringLiteral("/org/freedesktop/secrets"),
        QStringLiteral("org.freedesktop.Secret.Service"), QStringLiteral("SearchItems"));
    search << QVariant::fromValue(attributes);
    return search;
}

// Asks the Secret Service once, without unlocking anything and without
// waiting for the answer, where it holds the account's secret: `done` gets
// it, or none when the service cannot be asked, with `unanswered` set when
// the service did not answer in time. `done` always runs, on the main thread
// (at once when there is no bus to ask).
void searchHolding(const QString& service, const QString& account,
                   std::function<void(std::optional<Holding>, bool unanswered)> done) {
    const QDBusMessage search =
        searchCall(Attributes{{QStringLiteral("user"), account}, {QStringLiteral("server"), service}});
    auto asked = [done](const QDBusMessage& reply) {
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 2) {
            const QDBusError::ErrorType error = QDBusError(reply).type();
            done(std::nullopt, error == QDBusError::NoReply || error == QDBusError::Timeout);
            return;
        }
        done(Holding{!qdbus_cast<QList<QDBusObjectPath>>(reply.arguments().at(0)).isEmpty(),
                     !qdbus_cast<QList<QDBusObjectPath>>(reply.arguments().at(1)).isEmpty()},
             false);
    };
    if (!callService(search, asked)) done(std::nullopt, false);
}

// Where the Secret Service holds the account's secret, asked once; none
// when the service cannot be asked or does not answer in time.
void askHolding(const QString& service, const QString& account,
                std::function<void(std::optional<Holding>)> done) {
    searchHolding(service, account,
                  [done = std::move(done)](std::optional<Holding> holding, bool) { done(holding); });
}

// Where the Secret Service holds the account's secret once it answers: a
// service that does not answer in time is asked again, until it answers or
// cannot be asked. The service takes its calls in turn, so the answer tells
// what it holds after every call made before this one has been carried out,
// a call whose caller gave up waiting included.
void awaitHolding(const QString& service, const QString& account,
                  std::function<void(std::optional<Holding>)> done) {
    searchHolding(
        service, account,
        [service, account, done = std::move(done)](std::optional<Holding> holding, bool unanswered) {
            if (unanswered)
                awaitHolding(service, account, done);
            else
                done(holding);
        });
}

// Whether a failed job's call may still be carried out: the service did not
// refuse it, its answer only did not come in time (libsecret's calls give up
// after 25 s, and a hung service takes the call once it goes on).
bool mayStillLand(const QKeychain::Job& job) { return job.error() == QKeychain::OtherError; }

void logAwaited(const QKeychain::Job& job) {
    qCWarning(logKeyring, "the keyring gave no answer (%ls): what it holds settles the call once it answers",
              qUtf16Printable(job.errorString()));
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
    startJob(job, [service, account, secret,
                   done = guardedBy(context, std::move(done))](const QKeychain::Job& finished) {
        if (finished.error() == QKeychain::NoError) {
            done(Result<void>::success());
            return;
        }
        const PlatformError failure = writeFailureOf(finished);
        if (!mayStillLand(finished)) {
            done(failure);
            return;
        }
        logAwaited(finished);
        // The call may still be carried out: once the service answers
        // again, what it holds for the account settles the write.
        awaitHolding(service, account,
                     [service, account, secret, done, failure](std::optional<Holding> after) {
                         if (!after || !after->unlocked) {
                             done(failure);
                             return;
                         }
                         auto* check = new QKeychain::ReadPasswordJob(service);
                         check->setKey(account);
                         startJob(check, [secret, done, failure](const QKeychain::Job& read) {
                             if (read.error() == QKeychain::NoError &&
                                 static_cast<const QKeychain::ReadPasswordJob&>(read).binaryData() == secret)
                                 done(Result<void>::success());
                             else
                                 done(failure);
                         });
                     });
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
            auto settle = [answer, jobFailure](std::optional<Holding> after) {
                if (after && after->locked)
                    answer(lockedFailure(
                        QStringLiteral("The keyring is locked, and the secret is still in it")));
                else if (after && after->unlocked)
                    answer(jobFailure.value_or(PlatformError{QStringLiteral("The keyring kept the secret")}));
                else if (!after && jobFailure)  // the job's word is all there is
                    answer(*jobFailure);
                else
                    answer(Result<void>::success());
            };
            // A job whose answer did not come in time may still be carried
            // out: the service is asked until it answers.
            if (mayStillLand(finished)) {
                logAwaited(finished);
                awaitHolding(service, account, settle);
            } else {
                askHolding(service, account, settle);
            }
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

void SecretServiceKeychain::accounts(const QString& service, QObject* context,
                                     std::function<void(Result<QStringList>)> done) {
    auto answer = guardedBy(context, std::move(done));
    auto searched = [service, answer](const QDBusMessage& reply) {
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 2) {
            answer(PlatformError{reply.errorMessage()});
            return;
        }
        // Only an unlocked item tells its attributes.
        const auto items = qdbus_cast<QList<QDBusObjectPath>>(reply.arguments().at(0));
        if (items.isEmpty()) {
            answer(QStringList{});
            return;
        }
        auto found = std::make_shared<QStringList>();
        auto left = std::make_shared<qsizetype>(items.size());
        for (const QDBusObjectPath& item : items) {
            QDBusMessage get = QDBusMessage::createMethodCall(
                QStringLiteral("org.freedesktop.secrets"), item.path(),
                QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
            get << QStringLiteral("org.freedesktop.Secret.Item") << QStringLiteral("Attributes");
            auto told = [service, answer, found, left](const QDBusMessage& attributesReply) {
                // An item that does not tell its attributes is left out:
                // nothing is known of it.
                if (attributesReply.type() == QDBusMessage::ReplyMessage &&
                    !attributesReply.arguments().isEmpty()) {
                    const auto attributes = qdbus_cast<Attributes>(
                        qvariant_cast<QDBusVariant>(attributesReply.arguments().at(0)).variant());
                    if (attributes.value(QStringLiteral("server")) == service &&
                        attributes.contains(QStringLiteral("user")))
                        found->append(attributes.value(QStringLiteral("user")));
                }
                if (--*left > 0) return;
                found->sort();
                answer(*found);
            };
            if (!callService(get, told)) told(QDBusMessage());
        }
    };
    if (!callService(searchCall(Attributes{{QStringLiteral("server"), service}}), searched))
        answer(PlatformError{QStringLiteral("There is no session bus")});
}

}  // namespace stashwell
