#include <gtest/gtest.h>

#include <QNetworkAccessManager>
#include <QNetworkReply>

#include "GoogleRig.h"
#include "support/qt/LogCapture.h"

using namespace stashwell;
using testsupport::FakeGoogleServer;
using testsupport::GoogleRig;

namespace {

const QByteArray tokens = R"({"access_token":"at-1","refresh_token":"rt-1","expires_in":3600})";

std::optional<GoogleAuthError> googleErrorOf(const GoogleResult<QString>& result) {
    if (const auto* error = std::get_if<GoogleRequestError>(&result)) return error->google;
    return std::nullopt;
}

// A browser that follows the sign-in page's redirect with a code, as Google
// would after the user agreed; it keeps the page the listener answered.
struct FollowingBrowser {
    explicit FollowingBrowser(GoogleRig& rig, QString code = QStringLiteral("code-1")) {
        rig.workspace.onOpen = [this, code](const QUrl& url) {
            const QUrlQuery query(url);
            const QString redirect = query.queryItemValue(QStringLiteral("redirect_uri"), QUrl::FullyDecoded);
            QUrl back(redirect + QStringLiteral("/"));
            back.setQuery(QStringLiteral("state=") + query.queryItemValue(QStringLiteral("state")) +
                          QStringLiteral("&code=") + code);
            QNetworkReply* reply = network.get(QNetworkRequest(back));
            QObject::connect(reply, &QNetworkReply::finished, reply, [this, reply] {
                page = reply->readAll();
                reply->deleteLater();
            });
        };
    }
    QNetworkAccessManager network;
    QByteArray page;
};

GoogleResult<QString> signIn(GoogleRig& rig, GoogleAuth& auth) {
    std::optional<GoogleResult<QString>> result;
    QObject context;
    auth.signIn(&context, [&](GoogleResult<QString> r) { result = std::move(r); });
    return rig.wait(result);
}

TEST(GoogleSignInTest, WithoutAClientNothingStarts) {
    GoogleRig rig;
    rig.keychain.items.clear();
    GoogleAuth auth(rig.backends());
    EXPECT_EQ(googleErrorOf(signIn(rig, auth)), GoogleAuthError::of(GoogleAuthError::Kind::notConfigured));
    EXPECT_TRUE(rig.workspace.opened.isEmpty());
    EXPECT_TRUE(rig.listeners.isEmpty());
}

TEST(GoogleSignInTest, ConnectsAnAccountThroughTheBrowsersRedirect) {
    testsupport::LogCapture logs;
    GoogleRig rig;
    rig.realListener = true;
    rig.server.routes[FakeGoogleServer::tokenPath] = {200, tokens, 0, {}};
    rig.server.routes[FakeGoogleServer::userInfoPath] = {200, R"({"email":"Ann@Work.COM"})", 0, {}};
    FollowingBrowser browser(rig);
    GoogleAuth auth(rig.backends());

    EXPECT_EQ(std::get<QString>(signIn(rig, auth)), QStringLiteral("ann@work.com"));
    EXPECT_EQ(rig.keychain.items.value({GoogleAuth::keychainService, QStringLiteral("ann@work.com")}),
              "rt-1");
    EXPECT_EQ(auth.tokens().value(QStringLiteral("ann@work.com")).value, QStringLiteral("at-1"));
    EXPECT_EQ(auth.tokens().value(QStringLiteral("ann@work.com")).expires, rig.clock.now().addSecs(3600));
    EXPECT_EQ(auth.activeListener(), nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !browser.page.isEmpty(); }, testsupport::promptDeadlineMs));
    EXPECT_TRUE(browser.page.contains("Connected to Stashwell"));

    // The authorisation page: nine items in order, the prompt's space encoded.
    ASSERT_EQ(rig.workspace.opened.size(), 1);
    const QUrl page = rig.workspace.opened[0];
    EXPECT_EQ(page.path(), QStringLiteral("/o/oauth2/v2/auth"));
    QStringList names;
    for (const auto& [name, value] : QUrlQuery(page).queryItems()) names << name;
    EXPECT_EQ(names, (QStringList{"client_id", "redirect_uri", "response_type", "scope", "code_challenge",
                                  "code_challenge_method", "state", "access_type", "prompt"}));
    EXPECT_TRUE(page.query(QUrl::FullyEncoded).endsWith(QStringLiteral("prompt=consent%20select_account")));
    const QUrlQuery asked(page);
    const QString redirect = asked.queryItemValue(QStringLiteral("redirect_uri"), QUrl::FullyDecoded);
    EXPECT_TRUE(redirect.startsWith(QStringLiteral("http://127.0.0.1:")));
    EXPECT_EQ(asked.queryItemValue(QStringLiteral("state")).size(), 32);

    // The exchange: the same redirect, the verifier behind the challenge.
    ASSERT_EQ(rig.server.requests.size(), 2);
    const QUrlQuery exchange = GoogleRig::form(rig.server.requests[0]);
    EXPECT_EQ(exchange.queryItemValue(QStringLiteral("grant_type")), QStringLiteral("authorization_code"));
    EXPECT_EQ(exchange.queryItemValue(QStringLiteral("code")), QStringLiteral("code-1"));
    EXPECT_EQ(exchange.queryItemValue(QStringLiteral("redirect_uri"), QUrl::FullyDecoded), redirect);
    const QString verifier = exchange.queryItemValue(QStringLiteral("code_verifier"));
    EXPECT_EQ(verifier.size(), 64);
    EXPECT_EQ(GoogleAuth::codeChallenge(verifier), asked.queryItemValue(QStringLiteral("code_challenge")));
    EXPECT_EQ(rig.server.requests[1].headers.value("authorization"), "Bearer at-1");

    EXPECT_EQ(logs.count(QStringLiteral("[calendar] connected a Google account")), 1);
    for (const QString& line : logs.lines())
        for (const QString& secret :
             {QStringLiteral("rt-1"), QStringLiteral("at-1"), QStringLiteral("code-1"),
              QStringLiteral("ann@work.com"), QStringLiteral("secret-xyz")})
            EXPECT_FALSE(line.contains(secret, Qt::CaseInsensitive)) << line.toStdString();
}

TEST(GoogleSignInTest, ASignInThatFailsAfterTheExchangeGivesItsRefreshTokenBack) {
    const struct {
        const char* name;
        QByteArray tokenAnswer;
        int userInfoStatus;
        QByteArray userInfo;
        bool keyringFails;
        GoogleAuthError error;
        bool revoked;
    } cases[] = {
        {"no refresh token", R"({"access_token":"at-1"})", 200, R"({"email":"a@b.c"})", false,
         GoogleAuthError::badResponse(QStringLiteral("no tokens")), false},
        {"no email", tokens, 200, R"({"name":"Ann"})", false,
         GoogleAuthError::badResponse(QStringLiteral("no email")), true},
        // Google's failure is named as such, not as an answer without an address.
        {"user info fails", tokens, 503, R"({"error":{"code":503}})", false,
         GoogleAuthError::badResponse(QStringLiteral("HTTP 503")), true},
        {"keyring refuses", tokens, 200, R"({"email":"a@b.c"})", true,
         GoogleAuthError::of(GoogleAuthError::Kind::keychain), true},
    };
    for (const auto& c : cases) {
        GoogleRig rig;
        rig.realListener = true;
        rig.server.routes[FakeGoogleServer::tokenPath] = {200, c.tokenAnswer, 0, {}};
        rig.server.routes[FakeGoogleServer::userInfoPath] = {c.userInfoStatus, c.userInfo, 0, {}};
        rig.server.routes[FakeGoogleServer::revokePath] = {200, "{}", 0, {}};
        FollowingBrowser browser(rig);
        GoogleAuth auth(rig.backends());
        // The keyring breaks once the sign-in has read the client's secret.
        const auto follow = rig.workspace.onOpen;
        rig.workspace.onOpen = [&rig, &c, follow](const QUrl& url) {
            if (c.keyringFails) rig.keychain.failingServices.insert(GoogleAuth::keychainService);
            follow(url);
        };

        EXPECT_EQ(googleErrorOf(signIn(rig, auth)), c.error) << c.name;
        EXPECT_TRUE(auth.tokens().isEmpty()) << c.name;
        EXPECT_FALSE(rig.keychain.items.contains({GoogleAuth::keychainService, QStringLiteral("a@b.c")}))
            << c.name;
        if (c.revoked) {
            rig.waitForRequests(3);
            EXPECT_EQ(rig.server.requests.last().path, FakeGoogleServer::revokePath) << c.name;
            EXPECT_EQ(GoogleRig::form(rig.server.requests.last()).query(), QStringLiteral("token=rt-1"))
                << c.name;
        } else {
            for (const auto& request : rig.server.requests)
                EXPECT_NE(request.path, FakeGoogleServer::revokePath);
        }
    }
}

TEST(GoogleSignInTest, CancelledByTheUserOrByANewerSignInWhichStaysCancellable) {
    GoogleRig rig;
    GoogleAuth auth(rig.backends());
    QObject context;
    std::optional<GoogleResult<QString>> first, second;
    auth.signIn(&context, [&](GoogleResult<QString> r) { first = std::move(r); });
    ASSERT_NE(auth.activeListener(), nullptr);
    auth.signIn(&context, [&](GoogleResult<QString> r) { second = std::move(r); });
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(googleErrorOf(*first), GoogleAuthError::of(GoogleAuthError::Kind::cancelled));
    EXPECT_EQ(rig.workspace.opened.size(), 2);
    EXPECT_NE(QUrlQuery(rig.workspace.opened[0]).queryItemValue(QStringLiteral("state")),
              QUrlQuery(rig.workspace.opened[1]).queryItemValue(QStringLiteral("state")));

    // The first one's end left the second one's listener in place.
    ASSERT_NE(auth.activeListener(), nullptr);
    auth.cancelSignIn();
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(googleErrorOf(*second), GoogleAuthError::of(GoogleAuthError::Kind::cancelled));
    const GoogleRequestError cancelled{GoogleAuthError::of(GoogleAuthError::Kind::cancelled), {}};
    EXPECT_EQ(cancelled.errorDescription(), QStringLiteral("Sign-in was cancelled."));
    EXPECT_EQ(auth.activeListener(), nullptr);

    // A browser that never comes back: the wait ends after five minutes.
    std::optional<GoogleResult<QString>> third;
    auth.signIn(&context, [&](GoogleResult<QString> r) { third = std::move(r); });
    rig.clock.advance(GoogleAuth::signInWaitSeconds);
    ASSERT_TRUE(third.has_value());
    EXPECT_EQ(googleErrorOf(*third), GoogleAuthError::of(GoogleAuthError::Kind::timedOut));
}

TEST(GoogleSignInTest, AListenerThatCannotStartFailsAndOpensNothing) {
    GoogleRig rig;
    rig.listenSucceeds = false;
    GoogleAuth auth(rig.backends());
    const GoogleResult<QString> result = signIn(rig, auth);
    ASSERT_TRUE(std::holds_alternative<GoogleRequestError>(result));
    EXPECT_FALSE(std::get<GoogleRequestError>(result).google.has_value());
    EXPECT_TRUE(rig.workspace.opened.isEmpty());
    EXPECT_EQ(auth.activeListener(), nullptr);
}

}  // namespace
