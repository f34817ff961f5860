#pragma once
// The Secret Service (GNOME Keyring, KWallet) through QtKeychain. Each call
// waits for its job in a local event loop, so callers keep the simple
// synchronous shape of a keychain query. QtKeychain's plain-file fallback is
// off: without a Secret Service every call fails with QtKeychain's own code
// and message, and nothing is written anywhere else.
#include <optional>

#include "platform/Keychain.h"

namespace stashwell {

class SecretServiceKeychain final : public Keychain {
public:
    Result<std::optional<QByteArray>> read(const QString& service, const QString& account) override;
    Result<void> write(const QString& service, const QString& account, const QByteArray& secret,
                       const QString& label) override;
    Result<void> remove(const QString& service, const QString& account) override;

    // Whether the Secret Service holds the account's secret in a locked
    // collection, asked without unlocking anything; none when the service
    // cannot be asked. A read that finds no secret while this is true fails:
    // the secret is there, only unreadable now.
    static std::optional<bool> holdsLockedSecret(const QString& service, const QString& account);
};

}  // namespace stashwell
