// The half of the Google client that outlives a sign-in: client
// configuration, the Secret Service items, the access-token cache, the token
// endpoint, refreshing and revoking.
#include "calendar/GoogleAuth.h"

#include <QFile>
#include <QJsonDocument>
#include <QStringDecoder>

#include "calendar/LoopbackListener.h"
#include "foundation/Log.h"
#include "foundation/PreferenceKeys.h"
#include "platform/Clock.h"
#include "platform/ContextGuard.h"
#include "platform/HttpClient.h"
#include "platform/Keychain.h"

namespace stashwell {

namespace {

constexpr int tokenRequestTimeoutMs = 60'000;
constexpr double defaultLifetimeSeconds = 3000;
constexpr double tokenMarginSeconds = 60;

bool isUnreserved(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

HttpRequest formPost(const QUrl& url, const QByteArray& body) {
    HttpRequest request;
    request.method = "POST";
    request.url = url;
    request.headers.append(
        {QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/x-www-form-urlencoded")});
    request.body = body;
    request.timeoutMs = tokenRequestTimeoutMs;
    return request;
}

}  // namespace

GoogleAuth::GoogleAuth(Backends backends, QObject* parent) : QObject(parent), backends_(std::move(backends)) {
    // Without a client there is no secret to look up: a new user's keyring
    // is left alone (asking may start it, or ask to unlock it).
    if (!clientID().isEmpty()) refreshStoredSecret();
}

GoogleAuth::~GoogleAuth() = default;

const QMap<QString, QString>& GoogleAuth::bundleConfiguration() const {
    if (bundleConfiguration_) return *bundleConfiguration_;
    bundleConfiguration_.emplace();
    if (backends_.bundleConfigurationPath.isEmpty()) return *bundleConfiguration_;
    QFile file(backends_.bundleConfigurationPath);
    if (!file.exists()) return *bundleConfiguration_;  // this build ships none: the user supplies a client
    if (!file.open(QIODevice::ReadOnly)) {
        logWarning(logCalendar,
                   QStringLiteral("couldn't read the Google client file: ") + file.errorString());
        return *bundleConfiguration_;
    }
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    if (!document.isObject()) {
        logWarning(logCalendar, QStringLiteral("the Google client file is not a JSON object"));
        return *bundleConfiguration_;
    }
    QMap<QString, QString> values;
    const QJsonObject object = document.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!it.value().isString()) {
            logWarning(logCalendar, QStringLiteral("the Google client file holds a value that is not text"));
            return *bundleConfiguration_;
        }
        values.insert(it.key(), it.value().toString());
    }
    *bundleConfiguration_ = values;
    return *bundleConfiguration_;
}

QString GoogleAuth::clientID() const {
    const QString stored =
        storedValue(backends_.defaults, stored::googleClientID).value_or(QString()).trimmed();
    if (!stored.isEmpty()) return stored;
    return bundleConfiguration().value(QStringLiteral("ClientID"));
}

QString GoogleAuth::clientSecret() const {
    refreshStoredSecret();
    return clientSecretWith(storedSecret_);
}

QString GoogleAuth::clientSecretWith(const std::optional<QString>& stored) const {
    if (stored && !stored->isEmpty()) return *stored;
    return bundleConfiguration().value(QStringLiteral("ClientSecret"));
}

void GoogleAuth::refreshStoredSecret() const {
    if (secretReading_) return;
    secretReading_ = true;
    auto* self = const_cast<GoogleAuth*>(this);
    readKeychain(clientSecretAccount, self, [self](std::optional<QString> secret) {
        self->secretReading_ = false;
        self->setStoredSecret(std::move(secret));
    });
}

void GoogleAuth::setStoredSecret(std::optional<QString> secret) {
    if (storedSecret_ == secret) return;
    storedSecret_ = std::move(secret);
    emit storedSecretChanged();
}

bool GoogleAuth::isConfigured() const {
    if (clientID().isEmpty()) return false;  // the secret is not looked up then
    refreshStoredSecret();
    return isConfiguredWith(storedSecret_);
}

bool GoogleAuth::isConfiguredWith(const std::optional<QString>& storedSecret) const {
    return !clientID().isEmpty() && !clientSecretWith(storedSecret).isEmpty();
}

QString GoogleAuth::storedClientID() const {
    return storedValue(backends_.defaults, stored::googleClientID).value_or(QString());
}

std::optional<QString> GoogleAuth::storedSecret() const {
    refreshStoredSecret();
    return storedSecret_;
}

bool GoogleAuth::hasBundledClientID() const {
    return !bundleConfiguration().value(QStringLiteral("ClientID")).isEmpty();
}

void GoogleAuth::saveClientConfiguration(const QString& clientID, const QString& clientSecret,
                                         QObject* context, std::function<void(bool)> done) {
    storeValue(backends_.defaults, stored::googleClientID,
               std::optional<QString>(GoogleClientSetup::trimmedField(clientID)));
    const QString secret = GoogleClientSetup::trimmedField(clientSecret);
    // The stored secret follows what the keyring holds, also when the one
    // who asked is gone.
    auto answer = guardedBy(context, std::move(done));
    if (secret.isEmpty()) {
        deleteKeychain(clientSecretAccount, this, [this, answer](bool removed) {
            if (removed) setStoredSecret(std::nullopt);
            answer(removed);
        });
        return;
    }
    // A failed save has logged its reason.
    saveKeychain(secret, clientSecretAccount, this, [this, secret, answer](bool saved) {
        if (saved) setStoredSecret(secret);
        answer(saved);
    });
}

void GoogleAuth::readKeychain(const QString& account, QObject* context,
                              std::function<void(std::optional<QString>)> done) const {
    backends_.keychain.read(
        keychainService, account, context, [done = std::move(done)](Keychain::ReadResult read) {
            if (!read) {
                logWarning(logCalendar, QStringLiteral("couldn't read the keyring: ") + read.error().reason);
                done(std::nullopt);
                return;
            }
            if (!*read) {
                done(std::nullopt);
                return;
            }
            QStringDecoder decoder(QStringDecoder::Utf8);
            const QString text = decoder.decode(**read);
            if (decoder.hasError()) {
                done(std::nullopt);
                return;
            }
            done(text);
        });
}

void GoogleAuth::saveKeychain(const QString& value, const QString& account, QObject* context,
                              std::function<void(bool)> done) {
    backends_.keychain.write(keychainService, account, value.toUtf8(), keychainLabel, context,
                             [done = std::move(done)](Result<void> written) {
                                 if (!written)
                                     logWarning(logCalendar, QStringLiteral("Keychain save failed (%1): %2")
                                                                 .arg(QString::number(written.error().code),
                                                                      written.error().reason));
                                 done(bool(written));
                             });
}

void GoogleAuth::deleteKeychain(const QString& account, QObject* context, std::function<void(bool)> done) {
    backends_.keychain.remove(
        keychainService, account, context, [done = std::move(done)](Result<void> removed) {
            if (!removed)
                logWarning(logCalendar,
                           QStringLiteral("couldn't remove a keyring item: ") + removed.error().reason);
            done(bool(removed));
        });
}

QByteArray GoogleAuth::formEncode(const QMap<QString, QString>& fields) {
    QByteArray body;
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        if (!body.isEmpty()) body += '&';
        body += it.key().toUtf8() + '=';
        for (const char c : it.value().toUtf8()) {
            if (isUnreserved(c)) {
                body += c;
            } else {
                body += '%';
                body += QByteArray::number(uchar(c), 16).rightJustified(2, '0').toUpper();
            }
        }
    }
    return body;
}

double GoogleAuth::expiresIn(const QJsonObject& answer) {
    const QJsonValue value = answer.value(QStringLiteral("expires_in"));
    if (!value.isDouble()) return defaultLifetimeSeconds;
    const double seconds = value.toDouble();
    if (seconds != double(qint64(seconds))) return defaultLifetimeSeconds;
    return seconds;
}

void GoogleAuth::postTokenRequest(const QMap<QString, QString>& fields, QObject* context,
                                  std::function<void(GoogleResult<QJsonObject>)> done) {
    // The secret is read anew for every request, and kept for the settings'
    // questions that cannot wait for the keyring.
    readKeychain(clientSecretAccount, this,
                 [this, fields, context = QPointer<QObject>(context), hadContext = context != nullptr,
                  done = std::move(done)](std::optional<QString> stored) mutable {
                     setStoredSecret(stored);
                     if (hadContext && !context) return;
                     sendTokenRequest(fields, clientSecretWith(stored), context, std::move(done));
                 });
}

void GoogleAuth::sendTokenRequest(const QMap<QString, QString>& fields, const QString& secret,
                                  QObject* context, std::function<void(GoogleResult<QJsonObject>)> done) {
    QMap<QString, QString> body{{QStringLiteral("client_id"), clientID()},
                                {QStringLiteral("client_secret"), secret}};
    body.insert(fields);  // the caller's fields win
    backends_.http.send(
        formPost(backends_.endpoints.token, formEncode(body)), context,
        [done = std::move(done)](Result<HttpResponse> answer) {
            if (!answer) {
                done(GoogleRequestError{std::nullopt, answer.error().reason});
                return;
            }
            const QJsonDocument document = QJsonDocument::fromJson(answer->body);
            const QJsonObject object = document.isObject() ? document.object() : QJsonObject();
            if (answer->status == 200) {
                done(object);
                return;
            }
            const QJsonValue error = object.value(QStringLiteral("error"));
            done(GoogleRequestError{
                GoogleAuthError::denied(error.isString()
                                            ? error.toString()
                                            : QStringLiteral("HTTP ") + QString::number(answer->status)),
                {}});
        });
}

void GoogleAuth::accessToken(const QString& email, QObject* context,
                             std::function<void(GoogleResult<QString>)> done) {
    const auto cached = tokens_.constFind(email);
    if (cached != tokens_.constEnd() &&
        cached->expires > backends_.clock.now().addMSecs(qint64(tokenMarginSeconds * 1000))) {
        done(cached->value);
        return;
    }
    readKeychain(
        email, this,
        [this, email, context = QPointer<QObject>(context), hadContext = context != nullptr,
         done = std::move(done)](std::optional<QString> refreshToken) mutable {
            if (hadContext && !context) return;
            if (!refreshToken) {
                done(GoogleRequestError{GoogleAuthError::of(GoogleAuthError::Kind::needsReconnect), {}});
                return;
            }
            refreshAccessToken(email, *refreshToken, context, std::move(done));
        });
}

void GoogleAuth::refreshAccessToken(const QString& email, const QString& refreshToken, QObject* context,
                                    std::function<void(GoogleResult<QString>)> done) {
    postTokenRequest({{QStringLiteral("refresh_token"), refreshToken},
                      {QStringLiteral("grant_type"), QStringLiteral("refresh_token")}},
                     this,
                     [this, email, context = QPointer<QObject>(context),
                      done = std::move(done)](GoogleResult<QJsonObject> answer) {
                         GoogleResult<QString> outcome = [&]() -> GoogleResult<QString> {
                             if (auto* error = std::get_if<GoogleRequestError>(&answer)) {
                                 if (error->google && error->google->kind == GoogleAuthError::Kind::denied &&
                                     error->google->detail.contains(QLatin1String("invalid_grant")))
                                     return GoogleRequestError{
                                         GoogleAuthError::of(GoogleAuthError::Kind::needsReconnect), {}};
                                 return *error;
                             }
                             const QJsonObject& object = std::get<QJsonObject>(answer);
                             const QJsonValue token = object.value(QStringLiteral("access_token"));
                             if (!token.isString())
                                 return GoogleRequestError{
                                     GoogleAuthError::badResponse(QStringLiteral("no access token")), {}};
                             tokens_.insert(email, {token.toString(), backends_.clock.now().addMSecs(
                                                                          qint64(expiresIn(object) * 1000))});
                             return token.toString();
                         }();
                         if (context) done(std::move(outcome));
                     });
}

void GoogleAuth::revoke(const QString& email) {
    tokens_.remove(email);
    readKeychain(email, this, [this, email](std::optional<QString> refreshToken) {
        // A token left behind is logged; the account goes either way.
        deleteKeychain(email, nullptr, [](bool) {});
        if (refreshToken) sendRevocation(*refreshToken);
    });
}

void GoogleAuth::sendRevocation(const QString& refreshToken) {
    backends_.http.send(
        formPost(backends_.endpoints.revocation, formEncode({{QStringLiteral("token"), refreshToken}})), this,
        [](Result<HttpResponse> answer) {
            if (answer && answer->status == 200) return;
            logWarning(logCalendar, QStringLiteral("Google didn't confirm revoking access"));
        });
}

}  // namespace stashwell
