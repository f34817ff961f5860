#include "calendar/GoogleCalendarParsing.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QTextBoundaryFinder>

namespace stashwell {

namespace {

constexpr qsizetype maxNotesCharacters = 600;

std::optional<QString> stringMember(const QJsonObject& object, const QString& name) {
    const QJsonValue value = object.value(name);
    if (!value.isString()) return std::nullopt;
    return value.toString();
}

// The member as an array of objects; anything else is no array at all.
std::optional<QJsonArray> objectArray(const QJsonValue& value) {
    if (!value.isArray()) return std::nullopt;
    const QJsonArray array = value.toArray();
    for (const QJsonValue& element : array)
        if (!element.isObject()) return std::nullopt;
    return array;
}

std::optional<QUrl> urlOf(const std::optional<QString>& text) {
    if (!text) return std::nullopt;
    const QUrl url(*text, QUrl::StrictMode);
    if (!url.isValid()) return std::nullopt;
    return url;
}

// The first `count` user-perceived characters.
QString firstGraphemes(const QString& text, qsizetype count) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype taken = 0;
    qsizetype position = 0;
    while (taken < count) {
        const qsizetype next = finder.toNextBoundary();
        if (next < 0) return text;
        position = next;
        ++taken;
    }
    return text.left(position);
}

std::optional<QDateTime> parseInternetDateTime(const QString& text) {
    // Date, "T", time with seconds (and optional fractions), "Z" or ±hh:mm.
    static const QRegularExpression shape(
        QStringLiteral(R"(\A\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}(\.\d+)?(Z|[+-]\d{2}:\d{2})\z)"));
    if (!shape.match(text).hasMatch()) return std::nullopt;
    const QDateTime parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!parsed.isValid()) return std::nullopt;
    return parsed.toUTC();
}

}  // namespace

std::optional<QColor> colorFromHex(const std::optional<QString>& text) {
    if (!text) return std::nullopt;
    QString trimmed = *text;
    while (!trimmed.isEmpty() &&
           (trimmed.front() == QLatin1Char(' ') || trimmed.front() == QLatin1Char('\t')))
        trimmed.remove(0, 1);
    while (!trimmed.isEmpty() && (trimmed.back() == QLatin1Char(' ') || trimmed.back() == QLatin1Char('\t')))
        trimmed.chop(1);
    if (trimmed.isEmpty()) return std::nullopt;
    if (trimmed.startsWith(QLatin1Char('#'))) trimmed.remove(0, 1);
    if (trimmed.size() != 6) return std::nullopt;
    bool ok = false;
    const uint value = trimmed.toUInt(&ok, 16);
    if (!ok) return std::nullopt;
    return QColor::fromRgbF(float((value >> 16) & 0xff) / 255.0f, float((value >> 8) & 0xff) / 255.0f,
                            float(value & 0xff) / 255.0f, 1.0f);
}

std::optional<CalendarInfo> parseCalendarListItem(const QJsonObject& item, const QString& accountEmail) {
    const std::optional<QString> id = stringMember(item, QStringLiteral("id"));
    if (!id) return std::nullopt;
    CalendarInfo calendar;
    calendar.id = *id;
    calendar.name = stringMember(item, QStringLiteral("summaryOverride"))
                        .value_or(stringMember(item, QStringLiteral("summary")).value_or(*id));
    const std::optional<QColor> color = colorFromHex(stringMember(item, QStringLiteral("backgroundColor")));
    calendar.color = color ? DisplayColor::rgb(*color) : DisplayColor::system(SystemColor::blue);
    const QJsonValue primary = item.value(QStringLiteral("primary"));
    calendar.isPrimary = primary.isBool() && primary.toBool();
    calendar.account = accountEmail;
    return calendar;
}

std::optional<std::pair<QDateTime, bool>> parseEventTime(const QJsonValue& value,
                                                         const QTimeZone& displayZone) {
    if (!value.isObject()) return std::nullopt;
    const QJsonObject object = value.toObject();
    if (const std::optional<QString> dateTime = stringMember(object, QStringLiteral("dateTime"))) {
        const std::optional<QDateTime> instant = parseInternetDateTime(*dateTime);
        if (!instant) return std::nullopt;
        return std::pair{*instant, false};
    }
    if (const std::optional<QString> date = stringMember(object, QStringLiteral("date"))) {
        const QDate day = QDate::fromString(*date, QStringLiteral("yyyy-MM-dd"));
        if (!day.isValid()) return std::nullopt;
        // Midnight in the zone the calendar is shown in, so that an all-day
        // event fills its own day there whatever the system's zone.
        const QDateTime midnight = day.startOfDay(displayZone);
        if (!midnight.isValid()) return std::nullopt;
        return std::pair{midnight.toUTC(), true};
    }
    return std::nullopt;
}

std::optional<QString> parseEventOrganizer(const QJsonObject& organizer) {
    const QJsonValue self = organizer.value(QStringLiteral("self"));
    if (self.isBool() && self.toBool()) return std::nullopt;
    return stringMember(organizer, QStringLiteral("email"));
}

QString plainTextFromHTML(const QString& html) {
    static const QRegularExpression lineBreak(QStringLiteral("<br>"),
                                              QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression paragraphEnd(QStringLiteral("</p>"),
                                                 QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression tag(QStringLiteral("<[^>]+>"));
    static const QRegularExpression blankRun(QStringLiteral("\n{3,}"));
    QString text = html;
    text.replace(lineBreak, QStringLiteral("\n"));
    text.replace(paragraphEnd, QStringLiteral("\n"));
    text.remove(tag);
    text.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    text.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    text.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    text.replace(QStringLiteral("&#39;"), QStringLiteral("'"));
    text.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
    text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    text.replace(blankRun, QStringLiteral("\n\n"));
    return text.trimmed();
}

std::optional<CalendarEvent> parseCalendarEvent(const QJsonObject& item, const CalendarInfo& calendar,
                                                const QTimeZone& displayZone) {
    if (stringMember(item, QStringLiteral("status")) == QStringLiteral("cancelled")) return std::nullopt;
    if (stringMember(item, QStringLiteral("eventType")) == QStringLiteral("workingLocation"))
        return std::nullopt;
    const std::optional<QString> eventId = stringMember(item, QStringLiteral("id"));
    if (!eventId) return std::nullopt;
    const auto start = parseEventTime(item.value(QStringLiteral("start")), displayZone);
    if (!start) return std::nullopt;
    const auto end = parseEventTime(item.value(QStringLiteral("end")), displayZone);
    if (!end) return std::nullopt;

    const QJsonArray attendees = objectArray(item.value(QStringLiteral("attendees"))).value_or(QJsonArray());
    for (const QJsonValue& attendee : attendees) {
        const QJsonObject entry = attendee.toObject();
        const QJsonValue self = entry.value(QStringLiteral("self"));
        if (self.isBool() && self.toBool() &&
            stringMember(entry, QStringLiteral("responseStatus")) == QStringLiteral("declined"))
            return std::nullopt;
    }

    const std::optional<QString> location = stringMember(item, QStringLiteral("location"));
    const std::optional<QString> description = stringMember(item, QStringLiteral("description"));

    std::optional<QJsonObject> videoEntry;
    const QJsonValue conference = item.value(QStringLiteral("conferenceData"));
    if (conference.isObject()) {
        const QJsonArray entries =
            objectArray(conference.toObject().value(QStringLiteral("entryPoints"))).value_or(QJsonArray());
        for (const QJsonValue& entry : entries) {
            if (stringMember(entry.toObject(), QStringLiteral("entryPointType")) == QStringLiteral("video")) {
                videoEntry = entry.toObject();
                break;
            }
        }
    }
    std::optional<MeetingLink> meeting =
        MeetingLink::fromUrl(urlOf(stringMember(item, QStringLiteral("hangoutLink"))));
    if (!meeting && videoEntry)
        meeting = MeetingLink::fromUrl(urlOf(stringMember(*videoEntry, QStringLiteral("uri"))));
    if (!meeting) meeting = MeetingLink::find({location, description});

    CalendarEvent event;
    event.id = calendar.account + QLatin1Char('/') + calendar.id + QLatin1Char('/') + *eventId;
    const std::optional<QString> summary = stringMember(item, QStringLiteral("summary"));
    event.title = summary && !summary->isEmpty() ? *summary : QStringLiteral("(No title)");
    event.start = start->first;
    event.isAllDay = start->second;
    event.end = end->first;
    event.calendarName = calendar.name;
    event.color = calendar.color;
    event.account = calendar.account;
    event.meeting = meeting;
    const std::optional<QUrl> page = urlOf(stringMember(item, QStringLiteral("htmlLink")));
    if (page && MeetingLink::isAllowedLink(*page)) event.pageURL = page;
    if (location && !location->isEmpty()) event.location = location;
    if (description) {
        const QString notes = plainTextFromHTML(*description);
        if (!notes.isEmpty()) event.notes = firstGraphemes(notes, maxNotesCharacters);
    }
    event.attendeeCount = attendees.size();
    const QJsonValue organizer = item.value(QStringLiteral("organizer"));
    if (organizer.isObject()) event.organizer = parseEventOrganizer(organizer.toObject());
    return event;
}

QString percentEncodeCalendarId(const QString& id) { return percentEncodeUnreserved(id); }

QString internetDateTime(const QDateTime& instant) {
    return instant.toUTC().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'Z'"));
}

}  // namespace stashwell
