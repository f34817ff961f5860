/*
 * Splits a file into logical lines that carry both their original bytes and their parsed name,
 * parameters and value, then answers queries and edits on that list. Parsing marks where each line
 * stands relative to the first VTODO, and lookups accept only lines marked as its own properties.
 * Edits replace, insert or erase whole lines and finish by stamping the modification time. Writing
 * out just joins the raw bytes, so a changed line must have its raw text rebuilt by makeLine().
 */
#include "platform/linux/ICalendarTodo.h"

#include "platform/linux/ICalendarZones.h"

namespace stashwell {
namespace {

// Content lines are folded after 75 octets (RFC 5545, 3.1).
constexpr int maxLineOctets = 75;

// Takes off one line end, LF before CR, so both "\r\n" and "\n" files work. A last line without a
// line end comes back whole.
QByteArray withoutLineEnd(const QByteArray& physical) {
    QByteArray line = physical;
    if (line.endsWith('\n')) line.chop(1);
    if (line.endsWith('\r')) line.chop(1);
    return line;
}

bool isContinuation(const QByteArray& physical) {
    return physical.startsWith(' ') || physical.startsWith('\t');
}

// The length of a UTF-8 character judged from its first byte. A stray continuation byte (0x80 to
// 0xBF) counts as 1, so the caller still moves forward on malformed text.
int utf8Length(char lead) {
    const auto byte = static_cast<unsigned char>(lead);
    if (byte >= 0xF0) return 4;
    if (byte >= 0xE0) return 3;
    if (byte >= 0xC0) return 2;
    return 1;
}

QByteArray utcStamp(const QDateTime& when) {
    return when.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")).toLatin1();
}

}  // namespace

std::optional<ICalendarTodo> ICalendarTodo::parse(const QByteArray& bytes) {
    ICalendarTodo todo;
    const qsizetype firstLineEnd = bytes.indexOf('\n');
    // Rewritten lines use the line end of the file's first line. Without a line break in the file,
    // "\n" is used.
    todo.newline_ =
        (firstLineEnd > 0 && bytes[firstLineEnd - 1] == '\r') ? QByteArray("\r\n") : QByteArray("\n");

    // Each piece keeps its line end, and a last piece without one is kept too, so the pieces
    // joined together equal the input.
    std::vector<QByteArray> physical;
    for (qsizetype start = 0; start < bytes.size();) {
        const qsizetype lineEnd = bytes.indexOf('\n', start);
        const qsizetype end = lineEnd < 0 ? bytes.size() : lineEnd + 1;
        physical.push_back(bytes.mid(start, end - start));
        start = end;
    }

    bool inTodo = false;
    bool sawTodo = false;
    bool closedTodo = false;
    int nested = 0;
    for (std::size_t i = 0; i < physical.size(); ++i) {
        Line line;
        line.raw = physical[i];
        QByteArray content = withoutLineEnd(physical[i]);
        // Unfolding drops the line end and the one blank that marks a continuation; further blanks
        // belong to the text. "SUMMARY:Buy mi" followed by " lk" becomes "SUMMARY:Buy milk", while
        // raw keeps both physical lines.
        while (i + 1 < physical.size() && isContinuation(physical[i + 1])) {
            ++i;
            line.raw += physical[i];
            content += withoutLineEnd(physical[i]).mid(1);
        }

        qsizetype nameEnd = 0;
        while (nameEnd < content.size() && content[nameEnd] != ';' && content[nameEnd] != ':') ++nameEnd;
        qsizetype valueStart = nameEnd;
        bool quoted = false;
        // A colon inside quotes belongs to a parameter: in DUE;TZID="A:B":20261215 the value
        // starts after the second colon. The parameters keep their leading semicolon, so
        // makeLine() can put them back unchanged.
        while (valueStart < content.size() && (quoted || content[valueStart] != ':')) {
            if (content[valueStart] == '"') quoted = !quoted;
            ++valueStart;
        }
        line.name = content.left(nameEnd).trimmed().toUpper();
        line.params = content.mid(nameEnd, valueStart - nameEnd);
        line.value = content.mid(valueStart + 1);

        const QByteArray component = line.value.trimmed().toUpper();
        // Any BEGIN inside the VTODO opens a nested component, whose properties must not be taken
        // for the reminder's own: an alarm may have its own SUMMARY. Once a VTODO has been seen, a
        // later one stays outside and is only carried along.
        if (line.name == "BEGIN") {
            if (inTodo) {
                ++nested;
                line.place = Place::nestedInTodo;
            } else if (!sawTodo && component == "VTODO") {
                inTodo = sawTodo = true;
                line.place = Place::todoBegin;
            }
        } else if (line.name == "END") {
            if (inTodo && nested == 0 && component == "VTODO") {
                inTodo = false;
                closedTodo = true;
                line.place = Place::todoEnd;
            } else if (inTodo) {
                --nested;
                line.place = Place::nestedInTodo;
            }
        } else if (inTodo) {
            line.place = nested == 0 ? Place::todoProperty : Place::nestedInTodo;
        }
        todo.lines_.push_back(std::move(line));
    }
    // A VTODO cut off before its end is not edited: a write could only make
    // the damage worse.
    if (!sawTodo || !closedTodo) return std::nullopt;
    return todo;
}

ICalendarTodo ICalendarTodo::create(const QString& uid, const QString& title, const QDateTime& now) {
    ICalendarTodo todo;
    const QByteArray stamp = utcStamp(now);
    // Lines are made by the new object itself, so they get its default CRLF line end and the usual
    // folding.
    auto add = [&](const QByteArray& name, const QByteArray& value, Place place) {
        Line line = todo.makeLine(name, {}, value);
        line.place = place;
        todo.lines_.push_back(std::move(line));
    };
    add("BEGIN", "VCALENDAR", Place::outside);
    add("VERSION", "2.0", Place::outside);
    add("PRODID", "-//Stashwell//Reminders//EN", Place::outside);
    add("BEGIN", "VTODO", Place::todoBegin);
    add("UID", escapeText(uid), Place::todoProperty);
    add("DTSTAMP", stamp, Place::todoProperty);
    add("CREATED", stamp, Place::todoProperty);
    add("LAST-MODIFIED", stamp, Place::todoProperty);
    add("SUMMARY", escapeText(title), Place::todoProperty);
    add("STATUS", "NEEDS-ACTION", Place::todoProperty);
    add("END", "VTODO", Place::todoEnd);
    add("END", "VCALENDAR", Place::outside);
    return todo;
}

QByteArray ICalendarTodo::serialise() const {
    QByteArray bytes;
    for (const Line& line : lines_) bytes += line.raw;
    return bytes;
}

QString ICalendarTodo::uid() const {
    const auto index = find("UID");
    return index ? unescapeText(lines_[*index].value).trimmed() : QString();
}

QString ICalendarTodo::summary() const {
    const auto index = find("SUMMARY");
    return index ? unescapeText(lines_[*index].value) : QString();
}

bool ICalendarTodo::isCompleted() const {
    if (find("COMPLETED")) return true;
    const auto status = find("STATUS");
    return status && lines_[*status].value.trimmed().toUpper() == "COMPLETED";
}

std::optional<QDateTime> ICalendarTodo::due() const { return dateTime("DUE"); }

std::optional<QDateTime> ICalendarTodo::created() const { return dateTime("CREATED"); }

std::optional<QDateTime> ICalendarTodo::dateTime(const QByteArray& name) const {
    const auto index = find(name);
    if (!index) return std::nullopt;
    const QByteArray tzid = parameter(lines_[*index], "TZID");
    // Without a TZID no zone has to be looked up, which spares copying all the lines.
    if (tzid.isEmpty()) return parseDateTime(lines_[*index].value, tzid);
    // A zone the file defines itself is in its VTIMEZONE lines.
    std::vector<ICalendarZones::Property> properties;
    // All lines are passed on, not just the VTODO's, because zone definitions stand outside it.
    properties.reserve(lines_.size());
    for (const Line& line : lines_) properties.push_back({line.name, line.params, line.value});
    return ICalendarZones(properties).dateTime(lines_[*index].value, tzid);
}

void ICalendarTodo::setSummary(const QString& summary, const QDateTime& now) {
    set("SUMMARY", escapeText(summary));
    stamp(now);
}

void ICalendarTodo::setCompleted(bool completed, const QDateTime& now) {
    if (completed) {
        set("STATUS", "COMPLETED");
        set("COMPLETED", utcStamp(now));
        set("PERCENT-COMPLETE", "100");
    } else {
        set("STATUS", "NEEDS-ACTION");
        // The completion time has to go as well as the status, since isCompleted() reports true
        // whenever a COMPLETED property is present.
        remove("COMPLETED");
        remove("PERCENT-COMPLETE");
    }
    stamp(now);
}

QString ICalendarTodo::unescapeText(const QByteArray& value) {
    QByteArray plain;
    plain.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept; the test also stops the
        // read of the next byte from running past the end.
        if (value[i] != '\\' || i + 1 == value.size()) {
            plain += value[i];
            continue;
        }
        const char next = value[++i];
        if (next == 'n' || next == 'N')
            plain += '\n';
        else if (next == '\\' || next == ';' || next == ',')
            plain += next;
        else  // not an escape this format knows: kept as written
            plain += QByteArray(1, '\\') + next;
    }
    // Decoded once at the end. Working on bytes before that is sound because in UTF-8 the bytes of
    // a multibyte character never equal an ASCII one such as the backslash.
    return QString::fromUtf8(plain);
}

QByteArray ICalendarTodo::escapeText(const QString& text) {
    QByteArray escaped;
    const QByteArray utf8 = text.toUtf8();
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        const char c = utf8[i];
        if (c == '\\' || c == ';' || c == ',') {
            escaped += '\\';
            escaped += c;
        } else if (c == '\r') {
            escaped += "\\n";
            // A CR LF pair becomes one escaped line break, so "a\r\nb" does not turn into two
            // lines; a lone CR counts as a break too.
            if (i + 1 < utf8.size() && utf8[i + 1] == '\n') ++i;
        } else if (c == '\n') {
            escaped += "\\n";
        } else {
            escaped += c;
        }
    }
    return escaped;
}

std::optional<QDateTime> ICalendarTodo::parseDateTime(const QByteArray& value, const QByteArray& tzid) {
    return ICalendarZones(std::vector<ICalendarZones::Property>{}).dateTime(value, tzid);
}

// Returns the first match. Parsed names are upper case, so the name passed in must be as well. The
// index holds only until a line is inserted or removed.
std::optional<std::size_t> ICalendarTodo::find(const QByteArray& name) const {
    for (std::size_t i = 0; i < lines_.size(); ++i)
        if (lines_[i].place == Place::todoProperty && lines_[i].name == name) return i;
    return std::nullopt;
}

QByteArray ICalendarTodo::parameter(const Line& line, const QByteArray& name) const {
    return ICalendarZones::parameter(line.params, name);
}

void ICalendarTodo::set(const QByteArray& name, const QByteArray& value) {
    if (const auto index = find(name)) {
        if (lines_[*index].value == value) return;  // unchanged: keep its bytes
        // The line keeps its parameters, but for ones whose quote never
        // closes: they would swallow the new value when the file is read
        // again, and go with the old one.
        const QByteArray& params = lines_[*index].params;
        Line line = makeLine(name, params.count('"') % 2 == 0 ? params : QByteArray(), value);
        line.place = Place::todoProperty;
        // params refers into the line being replaced, so the new line is built completely before
        // this assignment.
        lines_[*index] = std::move(line);
        return;
    }
    Line line = makeLine(name, {}, value);
    line.place = Place::todoProperty;
    std::size_t at = 0;
    while (at < lines_.size() && lines_[at].place != Place::todoBegin) ++at;
    // Stops at the first nested component or at the end, whichever comes first, so the new
    // property joins the VTODO's own block and not an alarm's. parse() and create() both make sure
    // that there is a begin and an end line.
    while (at < lines_.size() && lines_[at].place != Place::nestedInTodo &&
           lines_[at].place != Place::todoEnd)
        ++at;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), std::move(line));
}

// Drops all lines of that name, whereas set() changes only the first: a repeated COMPLETED left
// behind would still count as completed.
void ICalendarTodo::remove(const QByteArray& name) {
    std::erase_if(lines_,
                  [&](const Line& line) { return line.place == Place::todoProperty && line.name == name; });
}

void ICalendarTodo::stamp(const QDateTime& now) {
    set("LAST-MODIFIED", utcStamp(now));
    set("DTSTAMP", utcStamp(now));
}

// Fills the parsed parts and the folded raw text together, so that they agree. The place is left
// at its default, outside; the caller must set it, or find() will not see the line.
ICalendarTodo::Line ICalendarTodo::makeLine(const QByteArray& name, const QByteArray& params,
                                            const QByteArray& value) const {
    Line line;
    line.name = name;
    line.params = params;
    line.value = value;
    const QByteArray content = name + params + ':' + value;
    int octets = 0;
    for (qsizetype i = 0; i < content.size();) {
        const int length = std::min<int>(utf8Length(content[i]), int(content.size() - i));
        // The limit leaves out the line end but includes the blank of a continuation, hence the
        // restart at 1. Content of 80 ASCII characters gives a line of 75 octets, then one of 6:
        // the blank and the last 5. Whole characters are added, so a fold never splits a multibyte
        // one.
        if (octets + length > maxLineOctets) {
            line.raw += newline_ + ' ';
            octets = 1;
        }
        line.raw += content.mid(i, length);
        octets += length;
        i += length;
    }
    line.raw += newline_;
    return line;
}

}  // namespace stashwell
