#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "GoogleRig.h"
#include "support/qt/LogCapture.h"

using namespace stashwell;
using testsupport::FakeGoogleServer;
using testsupport::GoogleRig;

namespace {

const QString ann = QStringLiteral("ann@work.com");
const QPair<QString, QString> annItem{GoogleAuth::keychainService, ann};
const QPair<QString, QString> secretItem{GoogleAuth::keychainService, GoogleAuth::clientSecretAccount};

GoogleResult<QString> tokenFor(GoogleRig& rig, GoogleAuth& auth, const QString& email) {
    std::optional<GoogleResult<QString>> result;
    QObject context;
    auth.accessToken(email, &context, [&](GoogleResult<QString> r) { result = std::move(r); });
    return rig.wait(result);
}

std::optional<GoogleAuthError> googleErrorOf(const GoogleResult<QString>& result) {
    if (const auto* error = std::get_if<GoogleRequestError>(&result)) return error->google;
    return std::nullopt;
}

// The fake keyring answers at once.
bool saveNow(GoogleAuth& auth, const QString& clientID, const QString& secret) {
    std::optional<bool> saved;
    auth.saveClientConfiguration(clientID, secret, nullptr, [&](bool answer) { saved = answer; });
    EXPECT_TRUE(saved) << "no answer";
    return saved.value_or(false);
}

bool logMentions(const testsupport::LogCapture& logs, const QStringList& secrets) {
    for (const QString& line : logs.lines())
        for (const QString& secret : secrets)
            if (line.contains(secret)) return true;
    return false;
}

TEST(GoogleAuthTest, ClientConfigurationComesFromSettingsKeyringAndThePackagersFile) {
    QTemporaryDir dir;
    const QString bundle = dir.filePath(QStringLiteral("GoogleOAuth.json"));
    QFile file(bundle);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(R"({"ClientID":"bundle-id","ClientSecret":"bundle-secret"})"), 55);
    file.close();

    GoogleRig rig;
    rig.bundlePath = bundle;
    GoogleAuth auth(rig.backends());
    EXPECT_EQ(auth.clientID(), QStringLiteral("client-123"));
    EXPECT_EQ(auth.clientSecret(), QStringLiteral("secret-xyz"));

    // Blank settings and an emptied secret fall back to the packager's file.
    EXPECT_TRUE(saveNow(auth, QStringLiteral("   "), QStringLiteral("")));
    EXPECT_FALSE(rig.keychain.items.contains(secretItem));
    EXPECT_EQ(auth.clientID(), QStringLiteral("bundle-id"));
    EXPECT_EQ(auth.clientSecret(), QStringLiteral("bundle-secret"));
    EXPECT_TRUE(auth.isConfigured());

    EXPECT_TRUE(saveNow(auth, QStringLiteral(" mine \n"), QStringLiteral(" s3 ")));
    EXPECT_EQ(auth.clientID(), QStringLiteral("mine"));
    EXPECT_EQ(rig.keychain.items.value(secretItem), "s3");
    EXPECT_EQ(rig.keychain.labels.value(secretItem), QStringLiteral("Stashwell Google Calendar"));

    // Without the file (this repository ships none) nothing is configured.
    GoogleRig bare;
    bare.keychain.items.clear();
    bare.defaults.remove(QStringLiteral("google.oauth.clientID"));
    bare.bundlePath = dir.filePath(QStringLiteral("missing.json"));
    GoogleAuth unconfigured(bare.backends());
    EXPECT_FALSE(unconfigured.isConfigured());
}

TEST(GoogleAuthTest, ACachedTokenIsUsedOnlyWhileItLastsMoreThanAMinute) {
    GoogleRig rig;
    GoogleAuth auth(rig.backends());
    rig.keychain.items.insert(annItem, "refresh-1");
    rig.server.routes[FakeGoogleServer::tokenPath] = {
        200, R"({"access_token":"at-1","expires_in":"soon"})", 0, {}};

    EXPECT_EQ(std::get<QString>(tokenFor(rig, auth, ann)), QStringLiteral("at-1"));
    ASSERT_EQ(rig.server.requests.size(), 1);
    const QUrlQuery sent = GoogleRig::form(rig.server.requests[0]);
    EXPECT_EQ(rig.server.requests[0].method, "POST");
    EXPECT_EQ(rig.server.requests[0].headers.value("content-type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(sent.queryItemValue(QStringLiteral("grant_type")), QStringLiteral("refresh_token"));
    EXPECT_EQ(sent.queryItemValue(QStringLiteral("refresh_token")), QStringLiteral("refresh-1"));
    EXPECT_EQ(sent.queryItemValue(QStringLiteral("client_id")), QStringLiteral("client-123"));
    EXPECT_EQ(sent.queryItemValue(QStringLiteral("client_secret")), QStringLiteral("secret-xyz"));

    // A lifetime that is not a whole number counts as 3000 s.
    EXPECT_EQ(auth.tokens().value(ann).expires, rig.clock.now().addSecs(3000));
    rig.clock.advance(3000 - 61);
    EXPECT_EQ(std::get<QString>(tokenFor(rig, auth, ann)), QStringLiteral("at-1"));
    EXPECT_EQ(rig.server.requests.size(), 1);
    rig.clock.advance(1);  // expires in exactly 60 s: refreshed
    rig.server.routes[FakeGoogleServer::tokenPath] = {
        200, R"({"access_token":"at-2","expires_in":100})", 0, {}};
    EXPECT_EQ(std::get<QString>(tokenFor(rig, auth, ann)), QStringLiteral("at-2"));
    EXPECT_EQ(auth.tokens().value(ann).expires, rig.clock.now().addSecs(100));
}

TEST(GoogleAuthTest, RefreshFailuresByAnswer) {
    const struct {
        const char* name;
        FakeGoogleServer::Answer answer;
        GoogleAuthError error;
        QString message;
    } cases[] = {
        {"revoked",
         {400, R"({"error":"invalid_grant"})", 0, {}},
         GoogleAuthError::of(GoogleAuthError::Kind::needsReconnect),
         QStringLiteral("This account needs to be connected again.")},
        {"other error",
         {400, R"({"error":"invalid_client"})", 0, {}},
         GoogleAuthError::denied(QStringLiteral("invalid_client")),
         QStringLiteral("Google said no: invalid_client")},
        {"not json",
         {500, "<html>", 0, {}},
         GoogleAuthError::denied(QStringLiteral("HTTP 500")),
         QStringLiteral("Google said no: HTTP 500")},
        {"accepted but not json",
         {200, "<html>", 0, {}},
         GoogleAuthError::badResponse(QStringLiteral("no access token")),
         QStringLiteral("Unexpected answer from Google (no access token).")},
    };
    for (const auto& c : cases) {
        GoogleRig rig;
        GoogleAuth auth(rig.backends());
        rig.keychain.items.insert(annItem, "refresh-1");
        rig.server.routes[FakeGoogleServer::tokenPath] = c.answer;
        const GoogleResult<QString> result = tokenFor(rig, auth, ann);
        ASSERT_EQ(googleErrorOf(result), c.error) << c.name;
        EXPECT_EQ(std::get<GoogleRequestError>(result).errorDescription(), c.message) << c.name;
        EXPECT_TRUE(rig.keychain.items.contains(annItem)) << c.name;  // only a revocation removes it
        EXPECT_FALSE(auth.tokens().contains(ann)) << c.name;
    }

    // No refresh token: reconnect, without asking Google.
    GoogleRig rig;
    GoogleAuth auth(rig.backends());
    EXPECT_EQ(googleErrorOf(tokenFor(rig, auth, ann)),
              GoogleAuthError::of(GoogleAuthError::Kind::needsReconnect));
    EXPECT_TRUE(rig.server.requests.isEmpty());
}

TEST(GoogleAuthTest, RevokingForgetsTheTokensAndTellsGoogleWithoutLoggingThem) {
    testsupport::LogCapture logs;
    GoogleRig rig;
    GoogleAuth auth(rig.backends());
    rig.keychain.items.insert(annItem, "refresh-1");
    rig.server.routes[FakeGoogleServer::tokenPath] = {200, R"({"access_token":"at-1"})", 0, {}};
    ASSERT_TRUE(std::holds_alternative<QString>(tokenFor(rig, auth, ann)));

    rig.server.routes[FakeGoogleServer::revokePath] = {400, R"({"error":"invalid_token"})", 0, {}};
    auth.revoke(ann);
    EXPECT_FALSE(rig.keychain.items.contains(annItem));
    EXPECT_FALSE(auth.tokens().contains(ann));
    rig.waitForRequests(2);
    const QUrlQuery sent = GoogleRig::form(rig.server.requests[1]);
    EXPECT_EQ(rig.server.requests[1].path, FakeGoogleServer::revokePath);
    EXPECT_EQ(sent.query(), QStringLiteral("token=refresh-1"));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return logs.count(QStringLiteral("[calendar] warning: Google didn't confirm revoking access")) ==
                   1;
        },
        testsupport::promptDeadlineMs));
    EXPECT_FALSE(logMentions(
        logs, {QStringLiteral("refresh-1"), QStringLiteral("at-1"), QStringLiteral("secret-xyz"), ann}));

    // Nothing stored: nothing is sent.
    auth.revoke(ann);
    rig.server.routes[FakeGoogleServer::userInfoPath] = {200, R"({"email":"x@y.z"})", 0, {}};
    std::optional<GoogleResult<QString>> email;
    QObject context;
    auth.fetchEmail(QStringLiteral("at"), &context, [&](GoogleResult<QString> r) { email = std::move(r); });
    rig.wait(email);
    ASSERT_EQ(rig.server.requests.size(), 3);
    EXPECT_EQ(rig.server.requests[2].path, FakeGoogleServer::userInfoPath);
}

TEST(GoogleAuthTest, FormValuesArePercentEncodedOutsideTheUnreservedCharacters) {
    EXPECT_EQ(GoogleAuth::formEncode(
                  {{QStringLiteral("a"), QStringLiteral("x y&z=é~_.-")}, {QStringLiteral("b"), QString()}}),
              "a=x%20y%26z%3D%C3%A9~_.-&b=");
    EXPECT_EQ(GoogleAuth::expiresIn(QJsonObject{{QStringLiteral("expires_in"), 3599}}), 3599);
    EXPECT_EQ(GoogleAuth::expiresIn(QJsonObject{{QStringLiteral("expires_in"), 1.5}}), 3000);
    EXPECT_EQ(GoogleAuth::expiresIn(QJsonObject{}), 3000);
}

}  // namespace

// The keyring answers when it can (a locked one after its unlock prompt):
// token requests wait for its answers without holding anything up, and the
// questions that cannot wait answer from what it said last.
TEST(GoogleAuthTest, WithoutAClientTheKeyringIsNotAsked) {
    GoogleRig rig;
    rig.defaults.remove(QStringLiteral("google.oauth.clientID"));
    GoogleAuth auth(rig.backends());
    EXPECT_FALSE(auth.isConfigured());
    EXPECT_EQ(rig.keychain.reads, 0);
}

TEST(GoogleAuthTest, TheKeyringIsNeverWaitedFor) {
    GoogleRig rig;
    GoogleAuth auth(rig.backends());
    rig.keychain.items.insert(annItem, "refresh-1");
    rig.server.routes[FakeGoogleServer::tokenPath] = {200, R"({"access_token":"at-1"})", 0, {}};
    rig.keychain.holdAnswers = true;

    std::optional<GoogleResult<QString>> result;
    QObject context;
    auth.accessToken(ann, &context, [&](GoogleResult<QString> r) { result = std::move(r); });
    EXPECT_EQ(rig.keychain.heldAnswers(), 1);         // the refresh token
    EXPECT_EQ(rig.keychain.deliverHeldAnswers(), 2);  // and then the client secret
    EXPECT_EQ(std::get<QString>(rig.wait(result)), QStringLiteral("at-1"));
    EXPECT_EQ(GoogleRig::form(rig.server.requests[0]).queryItemValue(QStringLiteral("client_secret")),
              QStringLiteral("secret-xyz"));

    int changes = 0;
    QObject::connect(&auth, &GoogleAuth::storedSecretChanged, [&] { ++changes; });
    rig.keychain.items.remove(secretItem);
    EXPECT_TRUE(auth.isConfigured()) << "what the keyring said last, until it answers";
    EXPECT_EQ(auth.storedSecret(), QStringLiteral("secret-xyz"));
    EXPECT_EQ(rig.keychain.deliverHeldAnswers(), 1) << "one question at a time";
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(auth.isConfigured());
    rig.keychain.deliverHeldAnswers();
    EXPECT_EQ(changes, 1) << "the same answer again is no change";

    auth.revoke(ann);
    EXPECT_FALSE(auth.tokens().contains(ann));
    EXPECT_TRUE(rig.keychain.items.contains(annItem));
    rig.keychain.deliverHeldAnswers();
    EXPECT_FALSE(rig.keychain.items.contains(annItem));
    rig.waitForRequests(2);
    EXPECT_EQ(rig.server.requests[1].path, FakeGoogleServer::revokePath);

    // Saving the client's secret answers when the keyring does.
    std::optional<bool> saved;
    auth.saveClientConfiguration(QStringLiteral("mine"), QStringLiteral("s3"), &context,
                                 [&](bool answer) { saved = answer; });
    EXPECT_FALSE(saved);
    EXPECT_FALSE(rig.keychain.items.contains(secretItem));
    rig.keychain.deliverHeldAnswers();
    EXPECT_EQ(saved, true);
    EXPECT_EQ(rig.keychain.items.value(secretItem), "s3");
    EXPECT_EQ(auth.storedSecret(), QStringLiteral("s3"));
}
