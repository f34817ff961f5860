#pragma once
// The secrets of saved credentials, one generic password per saved item in
// the service "com.quorvy.stashwell.credentials", the saved item's id as the
// account. The history database never holds a secret, and neither does any
// file of ours: without a secret store that answers, saving fails.
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

class QObject;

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
        // The store is locked or its unlock was declined: it holds on to
        // what it has.
        bool locked() const;

    private:
        int status_;
    };

    // What a lookup found: the secret, none when the store holds none, or
    // why the store could not be read (locked, refusing, a secret that is
    // not UTF-8), so that a caller never takes a secret it could not read
    // for one that is not there.
    struct Lookup {
        std::optional<QString> secret;
        std::optional<StoreError> failure;
        // The store is locked or its unlock was declined: the secret may
        // well be there.
        bool locked() const;
    };

    explicit CredentialStore(Keychain& keychain) : keychain_(keychain) {}

    // Nothing here waits for the store (a locked one waits for its unlock
    // prompt, one that hangs for its call to time out): `done` gets the
    // answer once, on the main thread, unless `context` is gone by then; it
    // may come before the call returns. What the store does goes on even
    // when the context goes.

    // The secret, or none when it is missing, unreadable or not UTF-8.
    void read(const QString& account, QObject* context,
              std::function<void(std::optional<QString>)> done) const;
    void lookup(const QString& account, QObject* context, std::function<void(Lookup)> done) const;
    // Adds or replaces the secret; `done` gets none, or why the store
    // refused.
    void save(const QString& secret, const QString& account, QObject* context,
              std::function<void(std::optional<StoreError>)> done) const;
    // Removes the secret: `done` gets none once the store holds no secret
    // for the account (also when it held none), or why the secret is still
    // there, which is logged too (never the secret). A locked store is asked
    // to unlock first, as for a read. `done` may be empty: the outcome is
    // then only logged.
    void remove(const QString& account, QObject* context,
                std::function<void(std::optional<StoreError>)> done = {}) const;
    // Removes the secrets of ours that no saved item names: the remains of a
    // save whose row never came (the keyring took the secret only after the
    // program had stopped waiting for it, or the program ended between the
    // two). `namedIDs` gives the ids of the saved items, of any kind, once
    // the keyring has told what it holds; a secret whose save has not been
    // answered yet is never removed. Each removal is logged with its
    // account, never the secret.
    void removeUnnamed(std::function<QSet<QString>()> namedIDs, QObject* context) const;

private:
    Keychain& keychain_;
    // The accounts whose save waits for the keyring's answer, once for each
    // save.
    std::shared_ptr<QStringList> saving_ = std::make_shared<QStringList>();
};

}  // namespace stashwell
