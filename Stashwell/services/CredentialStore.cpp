#include "services/CredentialStore.h"

#include <QStringDecoder>

#include "foundation/Log.h"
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

std::optional<QString> CredentialStore::read(const QString& account) const {
    // An unreadable store answers like a missing secret, as read() promises
    // its callers: they offer none then, and nothing is lost.
    try {
        return lookup(account);
    } catch (const StoreError&) {
        return std::nullopt;
    }
}

std::optional<QString> CredentialStore::lookup(const QString& account) const {
    const Result<std::optional<QByteArray>> result = keychain_.read(service, account);
    if (!result) throw StoreError(result.error().code, result.error().reason);
    if (!*result) return std::nullopt;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(**result);
    if (utf8.hasError()) throw StoreError(0, QStringLiteral("The saved password isn't valid text"));
    return text;
}

void CredentialStore::save(const QString& secret, const QString& account) const {
    const Result<void> result = keychain_.write(service, account, secret.toUtf8(), label);
    if (!result) throw StoreError(result.error().code, result.error().reason);
}

void CredentialStore::remove(const QString& account) const {
    if (const Result<void> removed = keychain_.remove(service, account); !removed)
        logWarning(logApp,
                   QStringLiteral("couldn't remove a saved credential's secret: ") + removed.error().reason);
}

}  // namespace stashwell
