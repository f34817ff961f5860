#pragma once
// Generic passwords in the user's secret store (the Secret Service on Linux),
// by service and account. Secrets never go anywhere else: there is no
// fallback to a plain file when the store is missing or locked.
#include <QByteArray>
#include <QString>

#include <optional>

#include "platform/Result.h"

namespace stashwell {

// A failure's code is the store's own error code, for messages.
class Keychain {
public:
    virtual ~Keychain() = default;

    // The secret, or none when the store has no such item. Never prompts for
    // anything beyond what the store does to unlock itself.
    virtual Result<std::optional<QByteArray>> read(const QString& service, const QString& account) = 0;
    // Adds or replaces the secret.
    virtual Result<void> write(const QString& service, const QString& account, const QByteArray& secret,
                               const QString& label) = 0;
    // Removes the secret; removing one that is not there succeeds.
    virtual Result<void> remove(const QString& service, const QString& account) = 0;
};

}  // namespace stashwell
