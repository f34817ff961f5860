#pragma once
// The Secret Service (GNOME Keyring, KWallet) through QtKeychain. Every
// operation runs its job and answers when the job ends, so a locked keyring
// that waits for its unlock prompt, or one that does not answer at all,
// never holds up the main thread. A removal asks the service what it holds
// before and after its job, since libsecret leaves a locked secret in place
// and calls that a success. A write or removal whose job gave up waiting for
// the service (libsecret's 25 s) is not taken for a failure: the service
// takes the call once it goes on, so it is asked, until it answers, what it
// holds, and that answers the operation.
// QtKeychain's plain-file fallback is off: without a Secret Service every
// call fails with QtKeychain's own code and message, and nothing is written
// anywhere else.
#include <optional>

#include "platform/Keychain.h"

namespace stashwell {

class SecretServiceKeychain final : public Keychain {
public:
    void read(const QString& service, const QString& account, QObject* context,
              std::function<void(ReadResult)> done) override;
    void write(const QString& service, const QString& account, const QByteArray& secret, const QString& label,
               QObject* context, std::function<void(Result<void>)> done) override;
    void remove(const QString& service, const QString& account, QObject* context,
                std::function<void(Result<void>)> done) override;
    void accounts(const QString& service, QObject* context,
                  std::function<void(Result<QStringList>)> done) override;

    // Whether the Secret Service holds the account's secret in a locked
    // collection, asked without unlocking anything and without waiting for
    // the answer; none when the service cannot be asked. A read that finds no
    // secret while this is true fails: the secret is there, only unreadable
    // now. `done` comes on the main thread unless `context` is gone by then.
    static void askHoldsLockedSecret(const QString& service, const QString& account, QObject* context,
                                     std::function<void(std::optional<bool>)> done);
};

}  // namespace stashwell
