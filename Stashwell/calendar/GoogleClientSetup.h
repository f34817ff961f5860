#pragma once
// The user's own Google OAuth client, as the calendar settings page reads
// and saves it: the identifier kept in the settings, the secret kept in the
// keyring, and the client the installation may carry. The Google sign-in
// implements it; tests give a fake.
#include <QString>

#include <functional>
#include <optional>

class QObject;

namespace stashwell {

class GoogleClientSetup {
public:
    virtual ~GoogleClientSetup() = default;

    // The one rule both the Save button's guard and the saver trim a field
    // by: white space and line breaks at both ends.
    static QString trimmedField(const QString& text) { return text.trimmed(); }

    // The identifier as stored, untrimmed; empty when none is.
    virtual QString storedClientID() const = 0;
    // The secret in the keyring, none when there is none.
    virtual std::optional<QString> storedSecret() const = 0;
    // The installation carries a client identifier of its own.
    virtual bool hasBundledClientID() const = 0;
    // A client identifier and a secret are both available.
    virtual bool isConfigured() const = 0;
    // Stores the trimmed identifier and the trimmed secret (deleting the
    // stored one when it trims to nothing). The keyring is not waited for:
    // `done` gets whether both writes worked, later, on the main thread,
    // unless `context` is gone by then.
    virtual void saveClientConfiguration(const QString& clientID, const QString& secret, QObject* context,
                                         std::function<void(bool saved)> done) = 0;
};

}  // namespace stashwell
