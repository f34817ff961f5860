#pragma once
// The Google client on fakes: the fake Google server on 127.0.0.1 behind the
// real HTTP client, an in-memory keyring and settings, a virtual clock, and a
// workspace whose "browser" a test can play.
#include <QTest>
#include <QUrlQuery>

#include <memory>
#include <optional>

#include "calendar/GoogleAuth.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeKeychain.h"
#include "platform/fake/FakeLoopbackServer.h"
#include "platform/fake/FakeUserDefaults.h"
#include "platform/fake/FakeWorkspace.h"
#include "platform/linux/NetworkHttpClient.h"
#include "platform/linux/TcpLoopbackServer.h"
#include "support/qt/FakeGoogleServer.h"
#include "support/qt/TestDeadline.h"

namespace testsupport {

struct GoogleRig {
    GoogleRig() {
        keychain.items.insert(
            {stashwell::GoogleAuth::keychainService, stashwell::GoogleAuth::clientSecretAccount},
            "secret-xyz");
        defaults.setValue(QStringLiteral("google.oauth.clientID"), QStringLiteral("client-123"));
    }

    stashwell::GoogleAuth::Backends backends() {
        stashwell::GoogleEndpoints endpoints;
        const QString base = server.baseUrl().toString();
        endpoints.calendarApi = server.baseUrl();
        endpoints.authorization = QUrl(base + QStringLiteral("/o/oauth2/v2/auth"));
        endpoints.token = QUrl(base + QStringLiteral("/token"));
        endpoints.revocation = QUrl(base + QStringLiteral("/revoke"));
        endpoints.userInfo = QUrl(base + QStringLiteral("/v1/userinfo"));
        return {http,
                keychain,
                defaults,
                clock,
                workspace,
                [this]() -> std::unique_ptr<stashwell::LoopbackServer> {
                    if (realListener) return std::make_unique<stashwell::TcpLoopbackServer>();
                    auto server = std::make_unique<stashwell::FakeLoopbackServer>();
                    server->listenSucceeds = listenSucceeds;
                    listeners.append(server.get());
                    return server;
                },
                endpoints,
                bundlePath};
    }

    // Waits for a callback's result on the real event loop. A result that
    // never comes fails the test and gives an empty value, so the test goes
    // on to its next check instead of reading what isn't there.
    template <typename T>
    T wait(std::optional<T>& result) {
        if (!QTest::qWaitFor([&] { return result.has_value(); }, promptDeadlineMs)) {
            ADD_FAILURE() << "the callback was never called";
            return T{};
        }
        return *result;
    }
    // Waits until the server has answered n requests in all.
    void waitForRequests(qsizetype n) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return server.requests.size() >= n; }, promptDeadlineMs));
    }
    static QUrlQuery form(const FakeGoogleServer::Request& request) {
        return QUrlQuery(QString::fromUtf8(request.body));
    }

    FakeGoogleServer server;
    stashwell::NetworkHttpClient http;
    stashwell::FakeKeychain keychain;
    stashwell::FakeUserDefaults defaults;
    stashwell::FakeClock clock;
    stashwell::FakeWorkspace workspace;
    QString bundlePath;
    bool realListener = false;
    bool listenSucceeds = true;
    QList<stashwell::FakeLoopbackServer*> listeners;  // the fake listeners made, in order
};

}  // namespace testsupport
