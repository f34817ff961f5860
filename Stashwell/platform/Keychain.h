#pragma once
// Generic passwords in the user's secret store (the Secret Service on Linux),
// by service and account. Secrets never go anywhere else: there is no
// fallback to a plain file when the store is missing or locked.
#include <QByteArray>
#include <QString>
#include <QStringList>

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

    // Nothing here waits for the store: a locked store may wait for the user
    // to unlock it, and one that hangs answers only when its call times out,
    // while the main thread must go on meanwhile. A write or removal whose
    // call timed out is no answer yet, since the store may still carry it
    // out: it answers once the store answers again, with what the store
    // holds then (the secret written, or gone). Each operation answers
    // `done` once, on the main thread, unless `context` is gone by then
    // (without a context it always answers). The answer may come before the
    // call returns (a store that answers at once). Nothing prompts for
    // anything beyond what the store does to unlock itself.

    // Reads the secret: `done` gets it, or none when the store has no such
    // item.
    virtual void read(const QString& service, const QString& account, QObject* context,
                      std::function<void(ReadResult)> done) = 0;
    // Adds or replaces the secret.
    virtual void write(const QString& service, const QString& account, const QByteArray& secret,
                       const QString& label, QObject* context, std::function<void(Result<void>)> done) = 0;
    // Removes the secret. Succeeds only once the store holds no secret for
    // the account (removing one that is not there succeeds): a locked store
    // is asked to unlock as for a read, and a secret that stays behind, in a
    // store that stayed locked or refused, is a failure (`lockedCode` when
    // the store is locked), never a success.
    virtual void remove(const QString& service, const QString& account, QObject* context,
                        std::function<void(Result<void>)> done) = 0;
    // The accounts the store holds a secret for under the service, as far
    // as it can tell without unlocking anything: the account of a secret in
    // a locked collection may be left out.
    virtual void accounts(const QString& service, QObject* context,
                          std::function<void(Result<QStringList>)> done) = 0;
};

}  // namespace stashwell
