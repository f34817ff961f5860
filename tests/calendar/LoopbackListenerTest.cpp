#include <gtest/gtest.h>

#include "calendar/LoopbackListener.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeLoopbackServer.h"

using namespace stashwell;

namespace {

const QString state = QStringLiteral("s3cr3t-state_value");

class LoopbackListenerTest : public ::testing::Test {
protected:
    LoopbackListenerTest() {
        auto owned = std::make_unique<FakeLoopbackServer>();
        server = owned.get();
        listener = std::make_unique<LoopbackListener>(std::move(owned), clock, state);
    }

    void startAndWait() {
        ASSERT_TRUE(listener->start().ok());
        listener->waitForCode(300, [this](const LoopbackListener::Outcome& o) {
            ++outcomes;
            outcome = o;
        });
    }
    QByteArray get(const QByteArray& target) { return server->request("GET", target); }
    static QByteArray status(const QByteArray& answer) { return answer.left(answer.indexOf("\r\n")); }
    static QByteArray body(const QByteArray& answer) { return answer.mid(answer.indexOf("\r\n\r\n") + 4); }

    FakeClock clock;
    FakeLoopbackServer* server = nullptr;
    std::unique_ptr<LoopbackListener> listener;
    int outcomes = 0;
    std::optional<LoopbackListener::Outcome> outcome;
};

TEST_F(LoopbackListenerTest, AValidRedirectAnswersTheConnectedPageAndHandsOverTheCodeOnce) {
    startAndWait();
    const QByteArray answer = get("/?state=" + state.toUtf8() + "&code=4%2F0Ab&scope=x");
    EXPECT_EQ(status(answer), "HTTP/1.1 200 OK");
    EXPECT_TRUE(answer.contains("\r\nContent-Length: 558\r\n"));
    EXPECT_EQ(body(answer).size(), 558);
    EXPECT_TRUE(answer.contains("\r\nCache-Control: no-store\r\n"));
    EXPECT_TRUE(
        answer.contains("\r\nContent-Security-Policy: default-src 'none'; style-src 'unsafe-inline'\r\n"));
    ASSERT_EQ(outcomes, 1);
    EXPECT_EQ(std::get<QString>(*outcome), QStringLiteral("4/0Ab"));

    EXPECT_EQ(status(get("/?state=" + state.toUtf8() + "&code=again")), "HTTP/1.1 404 Not Found");
    EXPECT_EQ(outcomes, 1);
    EXPECT_TRUE(server->listening);
    clock.advance(1.0);
    EXPECT_FALSE(server->listening);
}

TEST_F(LoopbackListenerTest, AnythingButGetOfTheRootWithTheStateGetsA404AndTheWaitGoesOn) {
    startAndWait();
    QByteArray oneOff = state.toUtf8();
    oneOff[3] = 'X';
    const struct {
        const char* method;
        QByteArray target;
    } cases[] = {
        {"GET", "/favicon.ico"},
        {"GET", "/"},
        {"GET", "/?code=abc"},
        {"GET", "/?state=" + oneOff + "&code=abc"},
        {"GET", "/?state=" + state.toUtf8().left(5) + "&code=abc"},
        {"GET", "/other?state=" + state.toUtf8() + "&code=abc"},
        {"POST", "/?state=" + state.toUtf8() + "&code=abc"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target.toStdString());
        const QByteArray answer = server->request(c.method, c.target);
        EXPECT_EQ(status(answer), "HTTP/1.1 404 Not Found");
        EXPECT_TRUE(body(answer).isEmpty());
    }
    EXPECT_EQ(outcomes, 0);
}

TEST_F(LoopbackListenerTest, ErrorsAreSanitisedEscapedAndEndTheSignIn) {
    const struct {
        QByteArray query;
        GoogleAuthError error;
        QByteArray shown;
    } cases[] = {
        {"&error=access_denied", GoogleAuthError::of(GoogleAuthError::Kind::cancelled), "(access_denied)"},
        {"", GoogleAuthError::denied(QStringLiteral("unknown")), "(unknown)"},
        {"&error=%3Cscript%3Ealert(1)%3C/script%3E-42",
         GoogleAuthError::denied(QStringLiteral("scriptalertscript")), "(scriptalertscript)"},
        {"&error=" + QByteArray(45, 'a') + "1", GoogleAuthError::denied(QString(40, QLatin1Char('a'))),
         "(" + QByteArray(40, 'a') + ")"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query.toStdString());
        auto owned = std::make_unique<FakeLoopbackServer>();
        server = owned.get();
        listener = std::make_unique<LoopbackListener>(std::move(owned), clock, state);
        outcomes = 0;
        startAndWait();
        const QByteArray answer = get("/?state=" + state.toUtf8() + c.query);
        EXPECT_EQ(status(answer), "HTTP/1.1 200 OK");
        EXPECT_TRUE(body(answer).contains(c.shown));
        EXPECT_FALSE(body(answer).contains("<script"));
        ASSERT_EQ(outcomes, 1);
        EXPECT_EQ(std::get<GoogleAuthError>(*outcome), c.error);
    }
}

TEST_F(LoopbackListenerTest, ThePageEscapesItsTexts) {
    const QByteArray page =
        LoopbackListener::answerPage(QStringLiteral("a<b>"), QStringLiteral("\"x\" & <y>"));
    EXPECT_TRUE(page.contains("<title>a&lt;b&gt;</title>"));
    EXPECT_TRUE(page.contains("<p>&quot;x&quot; &amp; &lt;y&gt;</p>"));
    EXPECT_EQ(LoopbackListener::answerPage(QString(), QString()).size(), 438);
}

TEST_F(LoopbackListenerTest, TimeOutAndCancelEndTheWaitAndLaterRedirectsGet404) {
    startAndWait();
    clock.advance(299);
    EXPECT_EQ(outcomes, 0);
    clock.advance(1);
    ASSERT_EQ(outcomes, 1);
    EXPECT_EQ(std::get<GoogleAuthError>(*outcome).kind, GoogleAuthError::Kind::timedOut);
    EXPECT_EQ(status(get("/?state=" + state.toUtf8() + "&code=late")), "HTTP/1.1 404 Not Found");
    EXPECT_EQ(outcomes, 1);
}

TEST_F(LoopbackListenerTest, FinishingBeforeTheWaitFailsTheWaitAtOnce) {
    ASSERT_TRUE(listener->start().ok());
    listener->finish(GoogleAuthError::of(GoogleAuthError::Kind::cancelled));
    listener->waitForCode(300, [this](const LoopbackListener::Outcome& o) {
        ++outcomes;
        outcome = o;
    });
    ASSERT_EQ(outcomes, 1);
    EXPECT_EQ(std::get<GoogleAuthError>(*outcome).kind, GoogleAuthError::Kind::cancelled);
}

TEST_F(LoopbackListenerTest, AServerThatCannotListenFailsTheStart) {
    server->listenSucceeds = false;
    EXPECT_FALSE(listener->start().ok());
}

}  // namespace
