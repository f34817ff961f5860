#pragma once
// The calendar service on the fake Google server: each account has its
// refresh token in the keyring, the token endpoint answers "at|<address>",
// and the calendar list and events answer per account from the tables the
// test fills.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "GoogleRig.h"
#include "calendar/GoogleCalendarService.h"

namespace testsupport {

struct CalendarRig : GoogleRig {
    explicit CalendarRig(const QStringList& emails = {}) {
        QList<stashwell::CalendarAccount> accounts;
        for (const QString& email : emails) {
            accounts.append({email, {}});
            keychain.items.insert({stashwell::GoogleAuth::keychainService, email}, "rt|" + email.toUtf8());
        }
        defaults.setValue(QStringLiteral("calendar.accounts"),
                          QString::fromUtf8(stashwell::encodeCalendarAccounts(accounts)));
        defaults.setValue(QStringLiteral("calendar.timeZone"), QStringLiteral("Europe/Dublin"));
        server.responder = [this](const FakeGoogleServer::Request& request) { return answer(request); };
    }

    stashwell::GoogleCalendarService& service() {
        if (!made) made = std::make_unique<stashwell::GoogleCalendarService>(backends());
        return *made;
    }
    void refresh() {
        bool done = false;
        service().refresh([&] { done = true; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, promptDeadlineMs));
    }
    // Lets posted work (a refresh the service started itself) begin, then
    // waits for it to end.
    void settle() {
        clock.advance(0);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !service().isLoading(); }, promptDeadlineMs));
    }
    qsizetype requestsTo(const QByteArray& path) const {
        return std::count_if(server.requests.cbegin(), server.requests.cend(),
                             [&](const FakeGoogleServer::Request& r) { return r.path == path; });
    }

    // One calendar list item, and one timed event on Tuesday 3 March 2026.
    static QJsonObject calendar(const QString& id) {
        return {{QStringLiteral("id"), id}, {QStringLiteral("summary"), id}};
    }
    static QJsonObject event(const QString& id, const QString& title, int hour, const QString& meet = {}) {
        QJsonObject item{
            {QStringLiteral("id"), id},
            {QStringLiteral("summary"), title},
            {QStringLiteral("start"),
             QJsonObject{{QStringLiteral("dateTime"),
                          QStringLiteral("2026-03-03T%1:00:00Z").arg(hour, 2, 10, QChar('0'))}}},
            {QStringLiteral("end"),
             QJsonObject{{QStringLiteral("dateTime"),
                          QStringLiteral("2026-03-03T%1:30:00Z").arg(hour, 2, 10, QChar('0'))}}},
        };
        if (!meet.isEmpty()) item.insert(QStringLiteral("hangoutLink"), meet);
        return item;
    }
    static QByteArray items(const QJsonArray& list) {
        return QJsonDocument(QJsonObject{{QStringLiteral("items"), list}}).toJson(QJsonDocument::Compact);
    }

    // By account: the calendar list's answer; by (account, calendar id): the
    // events' answer. The first answers of `once` are given once, before
    // the tables apply.
    QMap<QString, FakeGoogleServer::Answer> lists;
    QMap<QPair<QString, QString>, FakeGoogleServer::Answer> events;
    QMap<QString, FakeGoogleServer::Answer> tokenAnswers;  // by account; default: a fresh token
    QList<QPair<QString, FakeGoogleServer::Answer>> once;  // (path or account path, answer)

private:
    std::optional<FakeGoogleServer::Answer> answer(const FakeGoogleServer::Request& request) {
        if (request.path == FakeGoogleServer::tokenPath) {
            const QString refresh = QUrlQuery(QString::fromUtf8(request.body))
                                        .queryItemValue(QStringLiteral("refresh_token"), QUrl::FullyDecoded);
            const QString email = refresh.section(u'|', 1);
            if (tokenAnswers.contains(email)) return tokenAnswers.value(email);
            return FakeGoogleServer::Answer{
                200, R"({"access_token":"at|)" + email.toUtf8() + R"(","expires_in":3600})", 0, {}};
        }
        const QString email = QString::fromUtf8(request.headers.value("authorization")).section(u'|', 1);
        const QString key = email + u' ' + QString::fromUtf8(request.path);
        for (qsizetype i = 0; i < once.size(); ++i)
            if (once[i].first == key) return once.takeAt(i).second;
        if (request.path == FakeGoogleServer::calendarListPath)
            return lists.value(email, FakeGoogleServer::Answer{404, {}, 0, {}});
        const QString prefix = QStringLiteral("/calendar/v3/calendars/");
        const QString path = QUrl::fromPercentEncoding(request.path);
        if (path.startsWith(prefix) && path.endsWith(QStringLiteral("/events"))) {
            const QString id = path.mid(prefix.size()).chopped(7);
            return events.value({email, id}, FakeGoogleServer::Answer{200, items({}), 0, {}});
        }
        return std::nullopt;
    }

    std::unique_ptr<stashwell::GoogleCalendarService> made;
};

}  // namespace testsupport
