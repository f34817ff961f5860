#pragma once
// The failures of the Google client, with the messages the user sees.
#include <QString>

namespace stashwell {

struct GoogleAuthError {
    enum class Kind { denied, badResponse, notConfigured, cancelled, timedOut, needsReconnect, keychain };

    Kind kind = Kind::badResponse;
    QString detail;  // what Google said (denied) or what was wrong (badResponse)

    static GoogleAuthError denied(QString detail) { return {Kind::denied, std::move(detail)}; }
    static GoogleAuthError badResponse(QString detail) { return {Kind::badResponse, std::move(detail)}; }
    static GoogleAuthError of(Kind kind) { return {kind, {}}; }

    QString errorDescription() const {
        switch (kind) {
            case Kind::denied:
                return QStringLiteral("Google said no: ") + detail;
            case Kind::badResponse:
                return QStringLiteral("Unexpected answer from Google (") + detail + QStringLiteral(").");
            case Kind::notConfigured:
                return QStringLiteral("Google sign-in isn't set up yet (Settings → Calendar).");
            case Kind::cancelled:
                return QStringLiteral("Sign-in was cancelled.");
            case Kind::timedOut:
                return QStringLiteral("Sign-in took too long. Try again.");
            case Kind::needsReconnect:
                return QStringLiteral("This account needs to be connected again.");
            case Kind::keychain:
                return QStringLiteral("Stashwell couldn't save the sign-in to your Keychain.");
        }
        return {};
    }

    bool operator==(const GoogleAuthError&) const = default;
};

}  // namespace stashwell
