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
    saving_->append(account);
    // Asked without the context, so that the save is known to be over even
    // when nobody waits for its answer any more.
    std::function<void(std::optional<StoreError>)> answer = guardedBy(context, std::move(done));
    keychain_.write(service, account, secret.toUtf8(), label, nullptr,
                    [saving = saving_, account, answer = std::move(answer)](Result<void> written) {
                        // Its row, if any, is written inside the answer: the
                        // account stays taken until then.
                        if (written)
                            answer(std::nullopt);
                        else
                            answer(StoreError(written.error().code, written.error().reason));
                        saving->removeOne(account);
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

void CredentialStore::removeUnnamed(std::function<QSet<QString>()> namedIDs, QObject* context) const {
    keychain_.accounts(
        service, context, [this, namedIDs = std::move(namedIDs), context](Result<QStringList> accounts) {
            if (!accounts) {
                logWarning(logApp, QStringLiteral("couldn't list the keyring's saved credential secrets: ") +
                                       accounts.error().reason);
                return;
            }
            QSet<QString> named;
            try {
                named = namedIDs();
            } catch (const std::exception& error) {
                // Unknown which secrets are named: none is removed this time.
                logWarning(logApp,
                           QStringLiteral("couldn't list saved items to match the keyring's secrets: ") +
                               QString::fromUtf8(error.what()));
                return;
            }
            for (const QString& account : *accounts) {
                if (named.contains(account) || saving_->contains(account)) continue;
                log(logApp, QStringLiteral("removing a keyring secret no saved item names: ") + account);
                remove(account, context);
            }
        });
}

}  // namespace stashwell
