#pragma once
// One reminder file of a task folder: an iCalendar object holding one VTODO,
// as task tools and calendar sync tools write them. The content lines are
// kept exactly as they were read, folding and line ends included, and an edit
// rewrites only the lines it changes, so alarms, recurrence, X- properties and
// anything else we do not use are written back byte for byte.
#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace stashwell {

class ICalendarTodo {
public:
    // The first VTODO of the bytes; none when they hold no VTODO (or are no
    // iCalendar object at all).
    static std::optional<ICalendarTodo> parse(const QByteArray& bytes);
    // A new, open reminder with the given UID and title, created at `now`.
    static ICalendarTodo create(const QString& uid, const QString& title, const QDateTime& now);

    QByteArray serialise() const;

    // The UID; empty when the VTODO has none.
    QString uid() const;
    QString summary() const;
    // Completed when it has a completion time or its status says so.
    bool isCompleted() const;
    std::optional<QDateTime> due() const;
    std::optional<QDateTime> created() const;

    // Each edit also stamps the modification time (LAST-MODIFIED, DTSTAMP).
    void setSummary(const QString& summary, const QDateTime& now);
    // Completing sets STATUS, COMPLETED and PERCENT-COMPLETE:100; reopening
    // sets STATUS:NEEDS-ACTION and drops the completion time and percentage.
    void setCompleted(bool completed, const QDateTime& now);

    // iCalendar TEXT escaping (backslash, semicolon, comma, line breaks).
    static QString unescapeText(const QByteArray& value);
    static QByteArray escapeText(const QString& text);
    // A DATE or DATE-TIME value with its TZID parameter, if any, read as
    // ICalendarZones::dateTime reads it (without the file's own VTIMEZONEs);
    // none when it does not read as one.
    static std::optional<QDateTime> parseDateTime(const QByteArray& value, const QByteArray& tzid);

private:
    // Where a line stands: only the VTODO's own properties are read or
    // edited; new ones go before its first nested component or its end.
    enum class Place { outside, todoBegin, todoProperty, nestedInTodo, todoEnd };
    struct Line {
        QByteArray raw;     // exactly as read: folded, with its line end
        QByteArray name;    // the property name, upper case
        QByteArray params;  // the raw parameters after the name, ";…" or empty
        QByteArray value;   // the unfolded, still escaped value
        Place place = Place::outside;
    };

    std::optional<std::size_t> find(const QByteArray& name) const;
    // The VTODO's date property `name`, its TZID read with the file's zones.
    std::optional<QDateTime> dateTime(const QByteArray& name) const;
    QByteArray parameter(const Line& line, const QByteArray& name) const;
    // A property's value; a line already there keeps its parameters.
    void set(const QByteArray& name, const QByteArray& value);
    void remove(const QByteArray& name);
    void stamp(const QDateTime& now);
    Line makeLine(const QByteArray& name, const QByteArray& params, const QByteArray& value) const;

    std::vector<Line> lines_;
    QByteArray newline_ = "\r\n";
};

}  // namespace stashwell
