#include <gtest/gtest.h>

#include <QTest>
#include <QUrlQuery>

#include <thread>

#include "calendar/GoogleCalendarRequests.h"
#include "platform/WorkQueue.h"
#include "platform/fake/FakeClock.h"
#include "platform/linux/NetworkHttpClient.h"
#include "support/qt/FakeGoogleServer.h"
#include "support/qt/TestDeadline.h"

using namespace stashwell;
using testsupport::FakeGoogleServer;

namespace {

class GoogleCalendarRequestsTest : public ::testing::Test {
protected:
    template <typename T>
    T wait(std::optional<T>& result) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, testsupport::promptDeadlineMs));
        return *result;
    }
    GoogleResult<QList<CalendarInfo>> calendarList() {
        std::optional<GoogleResult<QList<CalendarInfo>>> result;
        requests.fetchCalendarList(QStringLiteral("ann@work.com"), QStringLiteral("tok-123"), &context,
                                   [&](GoogleResult<QList<CalendarInfo>> r) { result = std::move(r); });
        return wait(result);
    }

    FakeGoogleServer server;
    NetworkHttpClient http;
    QObject context;
    GoogleCalendarRequests requests{http, [this] {
                                        GoogleEndpoints e;
                                        e.calendarApi = server.baseUrl();
                                        return e;
                                    }()};
};

TEST_F(GoogleCalendarRequestsTest, TheCalendarListIsAnAuthorisedGetWhoseItemsBecomeCalendars) {
    server.routes[FakeGoogleServer::calendarListPath] = {
        200,
        R"({"items":[{"id":"a@x.com","summary":"A","primary":true},{"summary":"no id"},{"id":"b"}]})",
        0,
        {}};
    const auto result = calendarList();
    ASSERT_TRUE(std::holds_alternative<QList<CalendarInfo>>(result));
    const QList<CalendarInfo> calendars = std::get<QList<CalendarInfo>>(result);
    ASSERT_EQ(calendars.size(), 2);
    EXPECT_EQ(calendars[0].name, QStringLiteral("A"));
    EXPECT_TRUE(calendars[0].isPrimary);
    EXPECT_EQ(calendars[1].id, QStringLiteral("b"));

    ASSERT_EQ(server.requests.size(), 1);
    const FakeGoogleServer::Request& sent = server.requests[0];
    EXPECT_EQ(sent.method, "GET");
    EXPECT_EQ(sent.headers.value("authorization"), "Bearer tok-123");
    EXPECT_FALSE(sent.headers.contains("cookie"));
    const QUrlQuery query(QString::fromUtf8(sent.query));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("minAccessRole")), QStringLiteral("reader"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("fields"), QUrl::FullyDecoded),
              QStringLiteral("items(id,summary,summaryOverride,backgroundColor,primary,selected)"));
}

TEST_F(GoogleCalendarRequestsTest, FailuresByStatusAndBody) {
    const struct {
        const char* name;
        FakeGoogleServer::Answer answer;
        std::optional<GoogleAuthError> google;  // none: the JSON reader's error
    } cases[] = {
        {"401", {401, "{}", 0, {}}, GoogleAuthError::of(GoogleAuthError::Kind::needsReconnect)},
        {"500", {500, "{}", 0, {}}, GoogleAuthError::badResponse(QStringLiteral("HTTP 500"))},
        {"array", {200, "[]", 0, {}}, GoogleAuthError::badResponse(QStringLiteral("HTTP 200"))},
        {"not json", {200, "<html>", 0, {}}, std::nullopt},
        // A redirect is never followed with the token.
        {"redirect",
         {302, "", 0, {{"Location", FakeGoogleServer::userInfoPath}}},
         GoogleAuthError::badResponse(QStringLiteral("HTTP 302"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.requests.clear();
        server.routes[FakeGoogleServer::calendarListPath] = c.answer;
        const auto result = calendarList();
        ASSERT_TRUE(std::holds_alternative<GoogleRequestError>(result));
        const GoogleRequestError error = std::get<GoogleRequestError>(result);
        EXPECT_EQ(error.google, c.google);
        if (!c.google) {
            EXPECT_FALSE(error.reason.isEmpty());
        }
        EXPECT_EQ(server.requests.size(), 1);
    }
}

TEST_F(GoogleCalendarRequestsTest, EventsOfOneCalendarAndRange) {
    const CalendarInfo calendar{QStringLiteral("team#1@group.calendar.google.com"), QStringLiteral("Team"),
                                DisplayColor::system(SystemColor::blue), QStringLiteral("ann@work.com"),
                                false};
    const QByteArray path = FakeGoogleServer::eventsPath("team%231@group.calendar.google.com");
    server.routes[path] = {
        200,
        R"({"items":[{"id":"e1","summary":"Standup","start":{"dateTime":"2026-05-04T09:00:00Z"},
                              "end":{"dateTime":"2026-05-04T09:15:00Z"}},
                              {"id":"e2","status":"cancelled","start":{"date":"2026-05-04"},"end":{"date":"2026-05-05"}}]})",
        50,
        {}};
    std::optional<GoogleResult<QList<CalendarEvent>>> result;
    requests.fetchCalendarEvents(calendar, QDateTime(QDate(2026, 5, 4), QTime(0, 0), Qt::UTC),
                                 QDateTime(QDate(2026, 5, 11), QTime(0, 0), Qt::UTC), QTimeZone("UTC"),
                                 QStringLiteral("tok"), &context,
                                 [&](GoogleResult<QList<CalendarEvent>> r) { result = std::move(r); });
    const auto events = wait(result);
    ASSERT_TRUE(std::holds_alternative<QList<CalendarEvent>>(events));
    ASSERT_EQ(std::get<QList<CalendarEvent>>(events).size(), 1);
    EXPECT_EQ(std::get<QList<CalendarEvent>>(events)[0].id,
              QStringLiteral("ann@work.com/team#1@group.calendar.google.com/e1"));
    ASSERT_EQ(server.requests.size(), 1);
    const QUrlQuery query(QString::fromUtf8(server.requests[0].query));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("timeMin")), QStringLiteral("2026-05-04T00:00:00Z"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("timeMax")), QStringLiteral("2026-05-11T00:00:00Z"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("singleEvents")), QStringLiteral("true"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("maxResults")), QStringLiteral("250"));

    server.routes[path] = {200, R"({"items":{"id":"e1"}})", 0, {}};
    result.reset();
    requests.fetchCalendarEvents(calendar, {}, {}, QTimeZone("UTC"), QStringLiteral("tok"), &context,
                                 [&](GoogleResult<QList<CalendarEvent>> r) { result = std::move(r); });
    const auto none = wait(result);
    ASSERT_TRUE(std::holds_alternative<QList<CalendarEvent>>(none));
    EXPECT_TRUE(std::get<QList<CalendarEvent>>(none).isEmpty());
}

TEST_F(GoogleCalendarRequestsTest, AnAnswerOverTheLimitIsNotReadButToldAsSuch) {
    // Large, and valid: only its size is wrong.
    QByteArray huge = R"({"items":[)";
    while (huge.size() <= HttpRequest::defaultMaxBodyBytes)
        huge += R"({"id":"c","summary":"padding padding"},)";
    huge += R"({"id":"last"}]})";
    server.routes[FakeGoogleServer::calendarListPath] = {200, huge, 0, {}};
    const auto result = calendarList();
    ASSERT_TRUE(std::holds_alternative<GoogleRequestError>(result));
    EXPECT_EQ(std::get<GoogleRequestError>(result).errorDescription(),
              "Google's answer is too large to read (over 4 MB).");
}

// A queue that keeps its work until the test runs it on a thread of its own.
struct HeldQueue final : WorkQueue {
    void post(std::function<void()> work) override { held.push_back(std::move(work)); }
    std::vector<std::function<void()>> held;
};

TEST_F(GoogleCalendarRequestsTest, AnswersAreParsedOnTheQueueAndHandedBackThroughTheClock) {
    HeldQueue queue;
    FakeClock clock;
    requests.parseOn(queue, clock);
    server.routes[FakeGoogleServer::calendarListPath] = {
        200, R"({"items":[{"id":"a@x.com","summary":"A"}]})", 0, {}};
    std::optional<GoogleResult<QList<CalendarInfo>>> result;
    requests.fetchCalendarList(QStringLiteral("ann@work.com"), QStringLiteral("tok"), &context,
                               [&](GoogleResult<QList<CalendarInfo>> r) { result = std::move(r); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !queue.held.empty(); }, testsupport::promptDeadlineMs));
    EXPECT_FALSE(result) << "nothing is read where the answer arrives";
    std::thread worker([work = std::move(queue.held.front())] { work(); });
    worker.join();
    EXPECT_FALSE(result) << "the result comes back on the main thread";
    clock.advance(0);
    ASSERT_TRUE(result);
    ASSERT_TRUE(std::holds_alternative<QList<CalendarInfo>>(*result));
    EXPECT_EQ(std::get<QList<CalendarInfo>>(*result).value(0).name, "A");
}

}  // namespace
