#pragma once
// Generic passwords in the user's secret store (the Secret Service on Linux),
// by service and account. Secrets never go anywhere else: there is no
// fallback to a plain file when the store is missing or locked.
#include <QByteArray>
#include <QString>

namespace stashwell {

class Keychain {
public:
    enum class Status { success, notFound, failed };

    struct ReadResult {
        Status status = Status::failed;
        QByteArray data;
        int code = 0;  // the store's own error code, for messages
    };

    struct WriteResult {
        Status status = Status::failed;
        int code = 0;
    };

    virtual ~Keychain() = default;

    // Never prompts for anything beyond what the store does to unlock itself.
    virtual ReadResult read(const QString& service, const QString& account) = 0;
    // Adds or replaces the secret.
    virtual WriteResult write(const QString& service, const QString& account, const QByteArray& secret,
                              const QString& label) = 0;
};

}  // namespace stashwell
