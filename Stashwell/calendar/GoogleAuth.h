#pragma once
// The calendar client's keeper of Google credentials: the OAuth client's
// identifier and secret, refresh tokens in the Secret Service (one per
// connected address), access tokens in memory only, the token endpoint's
// form POST, refreshing and revoking, and the sign-in through the browser.
// Main thread only. Nothing here logs a token, a code, a secret or an
// address.
#include <QHash>
#include <QJsonObject>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include "calendar/GoogleCalendarRequests.h"
#include "calendar/GoogleClientSetup.h"
#include "calendar/GoogleEndpoints.h"
#include "calendar/LoopbackListener.h"

namespace stashwell {

class Clock;
class HttpClient;
class Keychain;
class LoopbackServer;
class UserDefaults;
class Workspace;

class GoogleAuth : public QObject, public GoogleClientSetup {
    Q_OBJECT

public:
    // What the Google client stands on.
    struct Backends {
        HttpClient& http;
        Keychain& keychain;
        UserDefaults& defaults;
        Clock& clock;
        Workspace& workspace;  // opens the sign-in page in the default browser
        std::function<std::unique_ptr<LoopbackServer>()> makeLoopbackServer;
        GoogleEndpoints endpoints;
        // The packager's client file ("GoogleOAuth.json" beside the program,
        // a JSON object with "ClientID" and "ClientSecret"); empty for none.
        QString bundleConfigurationPath;
    };

    struct AccessToken {
        QString value;
        QDateTime expires;
    };

    static inline const QString keychainService = QStringLiteral("com.quorvy.stashwell.google");
    static inline const QString keychainLabel = QStringLiteral("Stashwell Google Calendar");
    static inline const QString clientSecretAccount = QStringLiteral("client-secret");
    // How long the sign-in waits for the browser to come back.
    static constexpr double signInWaitSeconds = 300;

    explicit GoogleAuth(Backends backends, QObject* parent = nullptr);
    ~GoogleAuth() override;

    const GoogleEndpoints& endpoints() const { return backends_.endpoints; }
    HttpClient& http() const { return backends_.http; }

    // Client configuration: the identifier from the settings, else the
    // packager's file; the secret from the Secret Service, else the
    // packager's file. The keyring answers later, so the stored secret is
    // kept as the keyring last answered (read at the start, after every save
    // and before every token request); a question that cannot wait answers
    // from it and asks the keyring again, and storedSecretChanged follows
    // when the answer differs.
    QString clientID() const;
    QString clientSecret() const;
    bool isConfigured() const override;
    // The packager's file, read once per process; empty when there is none
    // or it is not a JSON object of texts.
    const QMap<QString, QString>& bundleConfiguration() const;
    // The user's own client as the calendar settings page edits it.
    QString storedClientID() const override;
    std::optional<QString> storedSecret() const override;
    bool hasBundledClientID() const override;
    void saveClientConfiguration(const QString& clientID, const QString& clientSecret, QObject* context,
                                 std::function<void(bool saved)> done) override;

    // Items of the Google service in the Secret Service. A read that fails
    // or finds no UTF-8 text gives none; it comes on the main thread unless
    // `context` is gone by then, possibly before the call returns.
    void readKeychain(const QString& account, QObject* context,
                      std::function<void(std::optional<QString>)> done) const;
    // Saves or removes an item; `done` gets whether that worked (a failure's
    // reason is logged), on the main thread, unless `context` is gone by
    // then. The keyring's work goes on without the context.
    void saveKeychain(const QString& value, const QString& account, QObject* context,
                      std::function<void(bool saved)> done);
    void deleteKeychain(const QString& account, QObject* context, std::function<void(bool removed)> done);

    // A usable access token for the account: the cached one while it lasts
    // more than a minute, else a fresh one from its refresh token.
    void accessToken(const QString& email, QObject* context, std::function<void(GoogleResult<QString>)> done);
    // The cached token goes now (Google refused it); the next request refreshes.
    void dropAccessToken(const QString& email) { tokens_.remove(email); }
    // Forgets the account's tokens and tells Google, without waiting.
    void revoke(const QString& email);

    // The token endpoint, with the client's identifier and secret added
    // (fields of the caller win).
    void postTokenRequest(const QMap<QString, QString>& fields, QObject* context,
                          std::function<void(GoogleResult<QJsonObject>)> done);
    static QByteArray formEncode(const QMap<QString, QString>& fields);
    // "expires_in" when it is a whole number, else 3000 seconds.
    static double expiresIn(const QJsonObject& answer);

    // Connects one account through the default browser (PKCE, a loopback
    // redirect) and gives its address in lower case. A sign-in under way is
    // cancelled by a second one or by cancelSignIn().
    void signIn(QObject* context, std::function<void(GoogleResult<QString>)> done);
    void cancelSignIn();
    LoopbackListener* activeListener() const { return activeListener_; }
    static std::optional<QString> randomURLSafeString(int byteCount);
    static QString codeChallenge(const QString& verifier);
    QUrl authorizationUrl(const QString& redirectUri, const QString& challenge, const QString& state) const;
    void fetchEmail(const QString& accessToken, QObject* context,
                    std::function<void(GoogleResult<QString>)> done);

    const QHash<QString, AccessToken>& tokens() const { return tokens_; }

signals:
    // The browser did not open the sign-in page; the sign-in still waits for
    // it, should the user open it by hand.
    void signInPageNotOpened(const QUrl& page);
    // The client secret kept from the keyring changed; isConfigured() may
    // answer differently now.
    void storedSecretChanged();

private:
    struct SignIn;
    void exchangeCode(const std::shared_ptr<SignIn>& signIn, const QString& code);
    void finishSignIn(const std::shared_ptr<SignIn>& signIn, GoogleResult<QString> outcome);
    void sendRevocation(const QString& refreshToken);
    void refreshAccessToken(const QString& email, const QString& refreshToken, QObject* context,
                            std::function<void(GoogleResult<QString>)> done);
    void sendTokenRequest(const QMap<QString, QString>& fields, const QString& secret, QObject* context,
                          std::function<void(GoogleResult<QJsonObject>)> done);
    QString clientSecretWith(const std::optional<QString>& stored) const;
    bool isConfiguredWith(const std::optional<QString>& storedSecret) const;
    // Asks the keyring for the client secret unless a question is under way.
    void refreshStoredSecret() const;
    void setStoredSecret(std::optional<QString> secret);

    Backends backends_;
    QHash<QString, AccessToken> tokens_;
    QPointer<LoopbackListener> activeListener_;
    mutable std::optional<QMap<QString, QString>> bundleConfiguration_;
    std::optional<QString> storedSecret_;
    mutable bool secretReading_ = false;
};

}  // namespace stashwell
