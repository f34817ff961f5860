// The sign-in: the authorisation-code flow with PKCE through the default
// browser and a one-shot listener on 127.0.0.1, then the code exchange and
// the account's address from the user-info endpoint.
#include <QCryptographicHash>
#include <QJsonObject>
#include <QRandomGenerator>

#include "calendar/GoogleAuth.h"
#include "calendar/LoopbackListener.h"
#include "foundation/Log.h"
#include "platform/Clock.h"
#include "platform/HttpClient.h"
#include "platform/LoopbackServer.h"
#include "platform/Workspace.h"

namespace stashwell {

namespace {

constexpr int userInfoTimeoutMs = 60'000;

QString base64Url(const QByteArray& bytes) {
    return QString::fromLatin1(
        bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

GoogleRequestError googleError(GoogleAuthError error) { return GoogleRequestError{std::move(error), {}}; }

}  // namespace

// What one sign-in carries from step to step.
struct GoogleAuth::SignIn {
    QPointer<QObject> context;
    std::function<void(GoogleResult<QString>)> done;
    QPointer<LoopbackListener> listener;
    QString verifier;
    QString redirectUri;
    // The refresh token Google issued, until it is stored: a sign-in that
    // fails after the exchange gives it back.
    std::optional<QString> unsavedRefreshToken;
};

std::optional<QString> GoogleAuth::randomURLSafeString(int byteCount) {
    // The system generator reads the kernel's random source; it does not fail.
    QByteArray bytes(byteCount, Qt::Uninitialized);
    QRandomGenerator::system()->generate(bytes.begin(), bytes.end());
    return base64Url(bytes);
}

QString GoogleAuth::codeChallenge(const QString& verifier) {
    return base64Url(QCryptographicHash::hash(verifier.toUtf8(), QCryptographicHash::Sha256));
}

QUrl GoogleAuth::authorizationUrl(const QString& redirectUri, const QString& challenge,
                                  const QString& state) const {
    const QList<QPair<QString, QString>> items{
        {QStringLiteral("client_id"), clientID()},
        {QStringLiteral("redirect_uri"), redirectUri},
        {QStringLiteral("response_type"), QStringLiteral("code")},
        {QStringLiteral("scope"),
         QStringLiteral("openid email https://www.googleapis.com/auth/calendar.readonly")},
        {QStringLiteral("code_challenge"), challenge},
        {QStringLiteral("code_challenge_method"), QStringLiteral("S256")},
        {QStringLiteral("state"), state},
        {QStringLiteral("access_type"), QStringLiteral("offline")},
        {QStringLiteral("prompt"), QStringLiteral("consent select_account")},
    };
    QByteArray query;
    for (const auto& [name, value] : items) {
        if (!query.isEmpty()) query += '&';
        query += name.toLatin1() + '=' + QUrl::toPercentEncoding(value, ":/");
    }
    QUrl url = backends_.endpoints.authorization;
    url.setQuery(QString::fromLatin1(query), QUrl::StrictMode);
    return url;
}

void GoogleAuth::cancelSignIn() {
    if (activeListener_) activeListener_->finish(GoogleAuthError::of(GoogleAuthError::Kind::cancelled));
}

void GoogleAuth::signIn(QObject* context, std::function<void(GoogleResult<QString>)> done) {
    if (!isConfigured()) {
        done(googleError(GoogleAuthError::of(GoogleAuthError::Kind::notConfigured)));
        return;
    }
    cancelSignIn();  // an earlier sign-in still waiting fails with cancelled

    auto signIn = std::make_shared<SignIn>();
    signIn->context = context;
    signIn->done = std::move(done);
    signIn->verifier = *randomURLSafeString(48);
    const QString state = *randomURLSafeString(24);

    auto* listener = new LoopbackListener(backends_.makeLoopbackServer(), backends_.clock, state, this);
    signIn->listener = listener;
    activeListener_ = listener;
    const Result<quint16> port = listener->start();
    if (!port) {
        logWarning(logCalendar,
                   QStringLiteral("couldn't start the sign-in listener: ") + port.error().reason);
        finishSignIn(signIn, GoogleRequestError{std::nullopt, port.error().reason});
        return;
    }
    signIn->redirectUri = QStringLiteral("http://127.0.0.1:") + QString::number(*port);
    const QUrl page = authorizationUrl(signIn->redirectUri, codeChallenge(signIn->verifier), state);
    // The listener still waits either way: the user may open the page by
    // hand. No log line holds the page's address.
    auto notOpened = [this, page](const PlatformError& why) {
        logWarning(logCalendar, QStringLiteral("couldn't open the sign-in page: ") + why.reason);
        emit signInPageNotOpened(page);
    };
    if (const Result<void> opened = backends_.workspace.openUrl(page, this, notOpened); !opened)
        notOpened(opened.error());

    listener->waitForCode(signInWaitSeconds, [this, signIn](const LoopbackListener::Outcome& outcome) {
        if (const auto* error = std::get_if<GoogleAuthError>(&outcome)) {
            finishSignIn(signIn, googleError(*error));
            return;
        }
        exchangeCode(signIn, std::get<QString>(outcome));
    });
}

void GoogleAuth::exchangeCode(const std::shared_ptr<SignIn>& signIn, const QString& code) {
    postTokenRequest(
        {{QStringLiteral("code"), code},
         {QStringLiteral("code_verifier"), signIn->verifier},
         {QStringLiteral("redirect_uri"), signIn->redirectUri},
         {QStringLiteral("grant_type"), QStringLiteral("authorization_code")}},
        this, [this, signIn](GoogleResult<QJsonObject> answer) {
            if (auto* error = std::get_if<GoogleRequestError>(&answer)) {
                finishSignIn(signIn, *error);
                return;
            }
            const QJsonObject& tokens = std::get<QJsonObject>(answer);
            const QJsonValue access = tokens.value(QStringLiteral("access_token"));
            const QJsonValue refresh = tokens.value(QStringLiteral("refresh_token"));
            if (refresh.isString()) signIn->unsavedRefreshToken = refresh.toString();
            if (!access.isString() || !refresh.isString()) {
                finishSignIn(signIn, googleError(GoogleAuthError::badResponse(QStringLiteral("no tokens"))));
                return;
            }
            const double lifetime = expiresIn(tokens);
            const QString accessToken = access.toString();
            fetchEmail(accessToken, this, [this, signIn, accessToken, lifetime](GoogleResult<QString> email) {
                if (auto* error = std::get_if<GoogleRequestError>(&email)) {
                    finishSignIn(signIn, *error);
                    return;
                }
                const QString address = std::get<QString>(email);
                saveKeychain(
                    *signIn->unsavedRefreshToken, address, this,
                    [this, signIn, accessToken, lifetime, address](bool saved) {
                        if (!saved) {
                            finishSignIn(signIn,
                                         googleError(GoogleAuthError::of(GoogleAuthError::Kind::keychain)));
                            return;
                        }
                        signIn->unsavedRefreshToken.reset();
                        tokens_.insert(
                            address, {accessToken, backends_.clock.now().addMSecs(qint64(lifetime * 1000))});
                        log(logCalendar, QStringLiteral("connected a Google account"));
                        finishSignIn(signIn, address);
                    });
            });
        });
}

void GoogleAuth::finishSignIn(const std::shared_ptr<SignIn>& signIn, GoogleResult<QString> outcome) {
    // A token Google issued for a sign-in that then failed is not left valid.
    if (signIn->unsavedRefreshToken)
        sendRevocation(*std::exchange(signIn->unsavedRefreshToken, std::nullopt));
    if (LoopbackListener* listener = signIn->listener) {
        // Only this sign-in's own listener: a newer sign-in stays cancellable.
        if (activeListener_ == listener) activeListener_ = nullptr;
        // It answers the browser and closes itself; it goes after that.
        backends_.clock.after(2.0, listener, [listener] { listener->deleteLater(); });
        listener->finish(GoogleAuthError::of(GoogleAuthError::Kind::cancelled));
    }
    if (signIn->context) signIn->done(std::move(outcome));
}

void GoogleAuth::fetchEmail(const QString& accessToken, QObject* context,
                            std::function<void(GoogleResult<QString>)> done) {
    getGoogleJson(backends_.http, backends_.endpoints.userInfo, accessToken, userInfoTimeoutMs, context,
                  [done = std::move(done)](GoogleResult<QJsonObject> answer) {
                      if (auto* error = std::get_if<GoogleRequestError>(&answer)) {
                          done(*error);
                          return;
                      }
                      const QJsonValue email = std::get<QJsonObject>(answer).value(QStringLiteral("email"));
                      if (!email.isString() || email.toString().isEmpty()) {
                          done(googleError(GoogleAuthError::badResponse(QStringLiteral("no email"))));
                          return;
                      }
                      done(email.toString().toLower());
                  });
}

}  // namespace stashwell
