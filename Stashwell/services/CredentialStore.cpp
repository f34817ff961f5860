#include "services/CredentialStore.h"

#include <QStringDecoder>

#include "platform/Keychain.h"

namespace stashwell {

CredentialStore::StoreError::StoreError(int status)
    : std::runtime_error("Keychain error " + std::to_string(status)), status_(status) {}

std::optional<QString> CredentialStore::read(const QString& account) const {
    const Keychain::ReadResult result = keychain_.read(service, account);
    if (result.status != Keychain::Status::success) return std::nullopt;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(result.data);
    if (utf8.hasError()) return std::nullopt;
    return text;
}

void CredentialStore::save(const QString& secret, const QString& account) const {
    const Keychain::WriteResult result = keychain_.write(service, account, secret.toUtf8(), label);
    if (result.status != Keychain::Status::success) throw StoreError(result.code);
}

}  // namespace stashwell
