#include "services/CredentialStore.h"

#include <QStringDecoder>

#include "foundation/Log.h"
#include "platform/ContextGuard.h"
#include "platform/Keychain.h"

namespace stashwell {

namespace {

std::string describe(int status, const QString& message) {
    if (!message.isEmpty()) return message.toStdString();
    return "Keychain error " + std::to_string(status);
}

}  // namespace

CredentialStore::StoreError::StoreError(int status, const QString& message)
    : std::runtime_error(describe(status, message)), status_(status) {}

bool CredentialStore::StoreError::locked() const { return status_ == Keychain::lockedCode; }

bool CredentialStore::Lookup::locked() const { return failure && failure->locked(); }

void CredentialStore::read(const QString& account, QObject* context,
                           std::function<void(std::optional<QString>)> done) const {
    // An unreadable store answers like a missing secret, as read() promises
    // its callers: they offer none then, and nothing is lost.
    lookup(account, context, [done = std::move(done)](Lookup found) { done(std::move(found.secret)); });
}

void CredentialStore::lookup(const QString& account, QObject* context,
                             std::function<void(Lookup)> done) const {
    keychain_.read(service, account, context, [done = std::move(done)](Keychain::ReadResult result) {
        if (!result) {
            done({std::nullopt, StoreError(result.error().code, result.error().reason)});
            return;
        }
        if (!*result) {
            done({});
            return;
        }
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = utf8.decode(**result);
        if (utf8.hasError()) {
            done({std::nullopt, StoreError(0, QStringLiteral("The saved password isn't valid text"))});
            return;
        }
        done({text, std::nullopt});
    });
}

void CredentialStore::save(const QString& secret, const QString& account, QObject* context,
                           std::function<void(std::optional<StoreError>)> done) const {
    keychain_.write(service, account, secret.toUtf8(), label, context,
                    [done = std::move(done)](Result<void> written) {
                        if (written)
                            done(std::nullopt);
                        else
                            done(StoreError(written.error().code, written.error().reason));
                    });
}

void CredentialStore::remove(const QString& account, QObject* context,
                             std::function<void(std::optional<StoreError>)> done) const {
    // Asked without the context, so that a secret left behind is logged
    // even when nobody waits for the answer any more.
    std::function<void(std::optional<StoreError>)> answer =
        done ? guardedBy(context, std::move(done)) : [](std::optional<StoreError>) {};
    keychain_.remove(service, account, nullptr, [answer = std::move(answer)](Result<void> removed) {
        if (!removed) {
            logWarning(logApp,
                       QStringLiteral("couldn't remove a saved credential's secret from the keyring: ") +
                           removed.error().reason);
            answer(StoreError(removed.error().code, removed.error().reason));
            return;
        }
        answer(std::nullopt);
    });
}

}  // namespace stashwell
