#include "services/CredentialStore.h"

#include <QStringDecoder>

#include "platform/Keychain.h"

namespace stashwell {

CredentialStore::StoreError::StoreError(int status)
    : std::runtime_error("Keychain error " + std::to_string(status)), status_(status) {}

std::optional<QString> CredentialStore::read(const QString& account) const {
    // An unreadable store answers like a missing secret, as read() promises
    // its callers: they offer none then, and nothing is lost.
    const Result<std::optional<QByteArray>> result = keychain_.read(service, account);
    if (!result || !*result) return std::nullopt;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(**result);
    if (utf8.hasError()) return std::nullopt;
    return text;
}

void CredentialStore::save(const QString& secret, const QString& account) const {
    const Result<void> result = keychain_.write(service, account, secret.toUtf8(), label);
    if (!result) throw StoreError(result.error().code);
}

void CredentialStore::remove(const QString& account) const {
    const Result<void> result = keychain_.remove(service, account);
    if (!result) throw StoreError(result.error().code);
}

}  // namespace stashwell
