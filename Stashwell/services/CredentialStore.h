#pragma once
// The secrets of saved credentials, one generic password per saved item in
// the service "com.quorvy.stashwell.credentials", the saved item's id as the
// account. The history database never holds a secret, and neither does any
// file of ours: without a secret store that answers, saving fails.
#include <QString>
#include <optional>
#include <stdexcept>

namespace stashwell {

class Keychain;

class CredentialStore {
public:
    static inline const QString service = QStringLiteral("com.quorvy.stashwell.credentials");
    static inline const QString label = QStringLiteral("Stashwell saved credential");

    // What the secret store answered. The description is the store's own
    // message when it gives one, else "Keychain error " and the status; the
    // saved-item editor shows it after "Couldn't save: ".
    class StoreError : public std::runtime_error {
    public:
        StoreError(int status, const QString& message);
        int status() const { return status_; }

    private:
        int status_;
    };

    explicit CredentialStore(Keychain& keychain) : keychain_(keychain) {}

    // The secret, or none when it is missing, unreadable or not UTF-8. Never throws.
    std::optional<QString> read(const QString& account) const;
    // The secret, or none only when the store holds none: a store that
    // cannot be read (locked, refusing) or a secret that is not UTF-8 throws
    // StoreError, so that a caller never takes a secret it could not read for
    // one that is not there.
    std::optional<QString> lookup(const QString& account) const;
    // Adds or replaces the secret; throws StoreError when the store refuses.
    void save(const QString& secret, const QString& account) const;
    // Removes the secret. Never fails visibly: a secret that stays behind is
    // logged, and removing one that is not there is no failure.
    void remove(const QString& account) const;

private:
    Keychain& keychain_;
};

}  // namespace stashwell
