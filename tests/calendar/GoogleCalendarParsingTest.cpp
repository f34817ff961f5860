#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>

#include "calendar/GoogleCalendarParsing.h"

using namespace stashwell;

namespace {

QJsonObject json(const char* text) { return QJsonDocument::fromJson(QByteArray(text)).object(); }

const QTimeZone tokyo("Asia/Tokyo");
const CalendarInfo work{QStringLiteral("team#x@group.calendar.google.com"), QStringLiteral("Team"),
                        DisplayColor::rgb(QColor(1, 2, 3)), QStringLiteral("ann@work.com"), false};

TEST(GoogleCalendarParsingTest, CalendarIdsArePercentEncodedByteByByte) {
    EXPECT_EQ(percentEncodeCalendarId(QStringLiteral("a b#c")), QStringLiteral("a%20b%23c"));
    EXPECT_EQ(percentEncodeCalendarId(QStringLiteral("ü")), QStringLiteral("%C3%BC"));
    EXPECT_EQ(percentEncodeCalendarId(QStringLiteral("a-b.c_d~e@f")), QStringLiteral("a-b.c_d~e@f"));
    EXPECT_EQ(percentEncodeCalendarId(QStringLiteral("../x/+?")), QStringLiteral("..%2Fx%2F%2B%3F"));
    EXPECT_EQ(internetDateTime(QDateTime(QDate(2026, 5, 4), QTime(9, 0, 0, 250), QTimeZone("Europe/Berlin"))),
              QStringLiteral("2026-05-04T07:00:00Z"));
}

TEST(GoogleCalendarParsingTest, CalendarListItems) {
    const struct {
        const char* item;
        std::optional<QString> name;  // none: no calendar
        bool primary;
        bool systemBlue;
    } cases[] = {
        {R"({"summary":"S"})", std::nullopt, false, false},
        {R"({"id":7,"summary":"S"})", std::nullopt, false, false},
        {R"({"id":"c","summaryOverride":"","summary":"S","primary":true,"backgroundColor":"#9fe1e7"})",
         QString(""), true, false},
        {R"({"id":"c","summary":"S","primary":"yes"})", QStringLiteral("S"), false, true},
        {R"({"id":"c","backgroundColor":"blue"})", QStringLiteral("c"), false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        const std::optional<CalendarInfo> calendar =
            parseCalendarListItem(json(c.item), QStringLiteral("a@x.com"));
        ASSERT_EQ(calendar.has_value(), c.name.has_value());
        if (!calendar) continue;
        EXPECT_EQ(calendar->name, *c.name);
        EXPECT_EQ(calendar->isPrimary, c.primary);
        EXPECT_EQ(calendar->account, QStringLiteral("a@x.com"));
        EXPECT_EQ(std::holds_alternative<SystemColor>(calendar->color.value), c.systemBlue);
    }
}

TEST(GoogleCalendarParsingTest, ColoursFromHex) {
    const QColor expected = QColor::fromRgbF(159 / 255.0f, 225 / 255.0f, 231 / 255.0f, 1.0f);
    for (const char* text : {"#9fe1e7", "9FE1E7", " \t#9fe1e7 "})
        EXPECT_EQ(colorFromHex(QString::fromUtf8(text)), expected) << text;
    for (const char* text : {"#fff", "##9fe1e7", "#9fe1e7aa", "blue", "", "#", "\n#9fe1e7"})
        EXPECT_FALSE(colorFromHex(QString::fromUtf8(text))) << text;
    EXPECT_FALSE(colorFromHex(std::nullopt));
}

TEST(GoogleCalendarParsingTest, EventTimes) {
    const struct {
        const char* value;
        std::optional<QDateTime> instant;
        bool allDay;
    } cases[] = {
        {R"({"date":"2026-05-04"})", QDateTime(QDate(2026, 5, 3), QTime(15, 0), Qt::UTC), true},
        {R"({"dateTime":"2026-05-04T09:30:00+02:00"})", QDateTime(QDate(2026, 5, 4), QTime(7, 30), Qt::UTC),
         false},
        {R"({"dateTime":"2026-05-04T09:30:00.250+02:00"})",
         QDateTime(QDate(2026, 5, 4), QTime(7, 30, 0, 250), Qt::UTC), false},
        {R"({"dateTime":"2026-05-04T07:30:00Z"})", QDateTime(QDate(2026, 5, 4), QTime(7, 30), Qt::UTC),
         false},
        {R"({"dateTime":"tomorrow","date":"2026-05-04"})", std::nullopt, false},
        {R"({"dateTime":"2026-05-04T07:30Z"})", std::nullopt, false},
        {R"({"date":"04/05/2026"})", std::nullopt, false},
        {R"({"date":20260504})", std::nullopt, false},
        {R"({})", std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const auto parsed = parseEventTime(json(c.value), tokyo);
        ASSERT_EQ(parsed.has_value(), c.instant.has_value());
        if (!parsed) continue;
        EXPECT_EQ(parsed->first, *c.instant);
        EXPECT_EQ(parsed->second, c.allDay);
    }
    EXPECT_FALSE(parseEventTime(QJsonValue(QStringLiteral("2026-05-04")), tokyo));
}

TEST(GoogleCalendarParsingTest, PlainTextFromHtml) {
    const struct {
        QString html;
        QString text;
    } cases[] = {
        {QStringLiteral("Agenda<br>1. Intro<BR>2. Demo</p>"), QStringLiteral("Agenda\n1. Intro\n2. Demo")},
        {QStringLiteral("a<br/>b"), QStringLiteral("ab")},
        {QStringLiteral("<b><i></i></b>"), QString()},
        {QStringLiteral("a&amp;lt;b &quot;c&quot; &#39;d&#39;&nbsp;e"), QStringLiteral("a&lt;b \"c\" 'd' e")},
        {QStringLiteral("a</p></p></p></p>b"), QStringLiteral("a\n\nb")},
    };
    for (const auto& c : cases) EXPECT_EQ(plainTextFromHTML(c.html), c.text) << c.html.toStdString();
}

struct EventCase {
    const char* name;
    const char* item;
    bool kept;
};

TEST(GoogleCalendarParsingTest, EventsThatAreDropped) {
    const EventCase cases[] = {
        {"cancelled",
         R"({"id":"e","status":"cancelled","start":{"date":"2026-05-04"},"end":{"date":"2026-05-05"}})",
         false},
        {"tentative",
         R"({"id":"e","status":"tentative","start":{"date":"2026-05-04"},"end":{"date":"2026-05-05"}})",
         true},
        {"working location",
         R"({"id":"e","eventType":"workingLocation","start":{"date":"2026-05-04"},"end":{"date":"2026-05-05"}})",
         false},
        {"out of office",
         R"({"id":"e","eventType":"outOfOffice","start":{"date":"2026-05-04"},"end":{"date":"2026-05-05"}})",
         true},
        {"declined by me",
         R"({"id":"e","start":{"date":"2026-05-04"},"end":{"date":"2026-05-05"},
             "attendees":[{"self":true,"responseStatus":"declined"}]})",
         false},
        {"declined by another",
         R"({"id":"e","start":{"date":"2026-05-04"},"end":{"date":"2026-05-05"},
             "attendees":[{"self":false,"responseStatus":"declined"},{"self":true,"responseStatus":"tentative"}]})",
         true},
        {"no id", R"({"start":{"date":"2026-05-04"},"end":{"date":"2026-05-05"}})", false},
        {"no end", R"({"id":"e","start":{"date":"2026-05-04"}})", false},
    };
    for (const EventCase& c : cases)
        EXPECT_EQ(parseCalendarEvent(json(c.item), work, tokyo).has_value(), c.kept) << c.name;
}

TEST(GoogleCalendarParsingTest, EventFields) {
    const std::optional<CalendarEvent> event = parseCalendarEvent(json(R"({
        "id":"ev1","summary":"   ","start":{"dateTime":"2026-05-04T09:00:00Z"},"end":{"dateTime":"2026-05-04T10:00:00Z"},
        "hangoutLink":"https://meet.google.com/abc-defg-hij",
        "description":"Dial https://zoom.us/j/1 <b>now</b>",
        "location":"",
        "htmlLink":"https://www.google.com/calendar/event?eid=x",
        "attendees":[{"email":"a"},{"email":"b"},{"self":true}],
        "organizer":{"email":"boss@work.com"}})"),
                                                                  work, tokyo);
    ASSERT_TRUE(event);
    EXPECT_EQ(event->id, QStringLiteral("ann@work.com/team#x@group.calendar.google.com/ev1"));
    EXPECT_EQ(event->title, QStringLiteral("   "));
    ASSERT_TRUE(event->meeting);
    EXPECT_EQ(event->meeting->provider, MeetingLink::Provider::meet);
    EXPECT_EQ(event->notes, QStringLiteral("Dial https://zoom.us/j/1 now"));
    EXPECT_FALSE(event->location);
    EXPECT_EQ(event->pageURL, QUrl(QStringLiteral("https://www.google.com/calendar/event?eid=x")));
    EXPECT_EQ(event->attendeeCount, 3);
    EXPECT_EQ(event->organizer, QStringLiteral("boss@work.com"));
    EXPECT_EQ(event->calendarName, QStringLiteral("Team"));
    EXPECT_EQ(event->color, work.color);

    const std::optional<CalendarEvent> other = parseCalendarEvent(json(R"({
        "id":"ev2","summary":"","start":{"date":"2026-05-04"},"end":{"date":"2026-05-05"},
        "conferenceData":{"entryPoints":[{"entryPointType":"phone","uri":"tel:1"},
                                         {"entryPointType":"video","uri":"https://example.com/x"}]},
        "location":"Room 1 https://teams.live.com/meet/5",
        "description":"<p><br></p>",
        "htmlLink":"file:///etc/passwd",
        "organizer":{"email":"ann@work.com","self":true}})"),
                                                                  work, tokyo);
    ASSERT_TRUE(other);
    EXPECT_EQ(other->title, QStringLiteral("(No title)"));
    ASSERT_TRUE(other->meeting);
    EXPECT_EQ(other->meeting->url, QUrl(QStringLiteral("https://teams.live.com/meet/5")));
    EXPECT_FALSE(other->notes);
    EXPECT_FALSE(other->pageURL);
    EXPECT_FALSE(other->organizer);
    EXPECT_TRUE(other->isAllDay);
    EXPECT_EQ(other->start, QDateTime(QDate(2026, 5, 3), QTime(15, 0), Qt::UTC));
    EXPECT_EQ(other->end, QDateTime(QDate(2026, 5, 4), QTime(15, 0), Qt::UTC));
}

TEST(GoogleCalendarParsingTest, NotesAreCutToSixHundredCharacters) {
    QJsonObject item = json(R"({"id":"e","start":{"date":"2026-05-04"},"end":{"date":"2026-05-05"}})");
    item.insert(QStringLiteral("description"), QString(1000, QLatin1Char('x')));
    EXPECT_EQ(parseCalendarEvent(item, work, tokyo)->notes->size(), 600);
    // A character of two code units counts once.
    item.insert(QStringLiteral("description"),
                QString(700, QChar(0x00e9)).replace(QChar(0x00e9), QStringLiteral("e\u0301")));
    EXPECT_EQ(parseCalendarEvent(item, work, tokyo)->notes->size(), 1200);
}

}  // namespace
