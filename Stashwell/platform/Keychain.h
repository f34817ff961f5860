#pragma once
// Generic passwords in the user's secret store (the Secret Service on Linux),
// by service and account. Secrets never go anywhere else: there is no
// fallback to a plain file when the store is missing or locked.
#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

#include "platform/Result.h"

class QObject;

namespace stashwell {

// A failure's code is the store's own error code, for messages, except for
// `lockedCode`.
class Keychain {
public:
    // The code of a failure that says the store holds on to the secret for
    // now: it is locked, or the user declined to unlock it. Callers tell the
    // user so rather than that the secret is missing.
    static constexpr int lockedCode = 1000;

    using ReadResult = Result<std::optional<QByteArray>>;

    virtual ~Keychain() = default;

    // Asks for the secret without waiting for it: a locked store may wait
    // for the user to unlock it, and the main thread must go on meanwhile.
    // `done` gets the secret, or none when the store has no such item, once,
    // on the main thread, unless `context` is gone by then. It may come
    // before read returns (a store that answers at once). Never prompts for
    // anything beyond what the store does to unlock itself.
    virtual void read(const QString& service, const QString& account, QObject* context,
                      std::function<void(ReadResult)> done) = 0;
    // Adds or replaces the secret.
    virtual Result<void> write(const QString& service, const QString& account, const QByteArray& secret,
                               const QString& label) = 0;
    // Removes the secret; removing one that is not there succeeds.
    virtual Result<void> remove(const QString& service, const QString& account) = 0;
};

}  // namespace stashwell
