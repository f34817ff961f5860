/*
 * Checks that a reminder kept as an iCalendar VTODO can be read, edited and written back without
 * harm to what other programs put in the file. Most tests parse bytes into an ICalendarTodo,
 * change it or ask it for a value, and then compare serialise() with the input or parse the result
 * again. The sample files in the corpus folder stand for the other programs. The second half is
 * about due times: small files are built around one DUE line and, where needed, a time zone
 * definition, and the instant read is compared in UTC. LocalZone fixes the computer's own zone
 * wherever the expected instant depends on it.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTimeZone>

#include <ctime>

#include "platform/linux/ICalendarTodo.h"

namespace stashwell {
namespace {

// The check does not stop the caller: a file that cannot be opened gives empty bytes, which
// parse() then refuses.
QByteArray corpusFile(const QString& name) {
    QFile file(QStringLiteral(STASHWELL_SOURCE_DIR "/tests/platform/linux/reminders-corpus/") + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll();
}

QStringList corpus() {
    return QDir(QStringLiteral(STASHWELL_SOURCE_DIR "/tests/platform/linux/reminders-corpus"))
        .entryList({QStringLiteral("*.ics")}, QDir::Files);
}

// The unfolded lines whose property name is not among `edited`.
QList<QByteArray> linesOtherThan(const QByteArray& bytes, const QList<QByteArray>& edited) {
    QList<QByteArray> kept;
    QByteArray unfolded = bytes;
    // A line break followed by a space continues the line before. CRLF goes first: taking out the
    // bare "\n " first would leave a stray CR inside the value.
    unfolded.replace("\r\n ", "").replace("\n ", "");
    for (const QByteArray& line : unfolded.split('\n')) {
        // The name ends at the first ';' or ':', so SUMMARY;LANGUAGE=de:Text gives SUMMARY. The
        // enclosing component is not looked at: naming SUMMARY drops an alarm's summary as well as
        // the reminder's.
        const QByteArray name = line.left(line.indexOf(':')).split(';').first();
        if (!edited.contains(name)) kept.append(line);
    }
    return kept;
}

// The time handed to each edit; in a file it reads 20261217T120000Z.
const QDateTime noon(QDate(2026, 12, 17), QTime(12, 0), QTimeZone::utc());

TEST(ICalendarTodoTest, FilesOfOtherToolsComeBackByteForByte) {
    // The loops over the corpus would pass without checking anything if the folder were empty or
    // not found.
    ASSERT_GE(corpus().size(), 4);
    for (const QString& name : corpus()) {
        const QByteArray bytes = corpusFile(name);
        const auto todo = ICalendarTodo::parse(bytes);
        ASSERT_TRUE(todo) << name.toStdString();
        EXPECT_EQ(todo->serialise(), bytes) << name.toStdString();
    }
}

TEST(ICalendarTodoTest, ReadsWhatTheToolsWrote) {
    // Times built without a zone are local: the first case is due at local midnight, and the third
    // was created at 16:00 local time. An empty due means that the reminder has none, which must
    // not be confused with a due time that is invalid.
    struct {
        const char* file;
        QString uid;
        QString summary;
        bool completed;
        std::optional<QDateTime> due;
        std::optional<QDateTime> created;
    } cases[] = {
        {"todoman.ics", "b7c9a2d4e0f64e6a8a1f2c3d4e5f6a7b@todoman", "Renew passport, then book flights",
         false, QDateTime(QDate(2026, 12, 15), QTime(0, 0)),
         QDateTime(QDate(2026, 12, 1), QTime(8, 15), QTimeZone::utc())},
        {"jtx-board.ics", "1ef8d8c2-3b6f-4a0e-9d4e-0c7c5f1b2a33",
         "Zahnarzt anrufen – Termin für Lena verschieben, bevor die Praxis schließt", false,
         QDateTime(QDate(2026, 12, 18), QTime(11, 0), QTimeZone("Europe/Berlin")),
         QDateTime(QDate(2026, 12, 2), QTime(9, 0), QTimeZone::utc())},
        {"nextcloud-completed-lf.ics", "nc-42", "Water the plants", true, std::nullopt,
         QDateTime(QDate(2026, 11, 30), QTime(16, 0))},
        {"thunderbird-status-only.ics", "7d1d6a2e-0c43-4bfc-8f0e-3c6a0b1a9e10", "Send the quarterly report",
         true, std::nullopt, QDateTime(QDate(2026, 12, 10), QTime(7, 45), QTimeZone::utc())},
    };
    for (const auto& c : cases) {
        const auto todo = ICalendarTodo::parse(corpusFile(c.file));
        ASSERT_TRUE(todo) << c.file;
        EXPECT_EQ(todo->uid(), c.uid) << c.file;
        EXPECT_EQ(todo->summary(), c.summary) << c.file;
        EXPECT_EQ(todo->isCompleted(), c.completed) << c.file;
        EXPECT_EQ(todo->due(), c.due) << c.file;
        EXPECT_EQ(todo->created(), c.created) << c.file;
    }
}

TEST(ICalendarTodoTest, EditsChangeOnlyTheirOwnLines) {
    // Every edit may stamp the reminder anew, so these two names are left out of each comparison.
    const QList<QByteArray> stamps{"LAST-MODIFIED", "DTSTAMP"};
    for (const QString& name : corpus()) {
        const QByteArray before = corpusFile(name);
        auto todo = ICalendarTodo::parse(before);
        ASSERT_TRUE(todo);
        const bool wasCompleted = todo->isCompleted();

        // Each file is switched to the opposite of what it was, so the corpus, which holds open
        // and completed reminders, exercises both directions.
        todo->setCompleted(!wasCompleted, noon);
        const QByteArray toggled = todo->serialise();
        const QList<QByteArray> completion =
            stamps + QList<QByteArray>{"STATUS", "COMPLETED", "PERCENT-COMPLETE"};
        // Lines are compared unfolded, and in order: a line that was moved, dropped or changed
        // shows up even if its folding alone would not matter.
        EXPECT_EQ(linesOtherThan(toggled, completion), linesOtherThan(before, completion))
            << name.toStdString();
        const auto reread = ICalendarTodo::parse(toggled);
        ASSERT_TRUE(reread);
        EXPECT_EQ(reread->isCompleted(), !wasCompleted) << name.toStdString();
        EXPECT_EQ(reread->summary(), todo->summary());

        // The rename comes on top of the toggle, so the completion fields stay among the names
        // left out. The semicolon, the comma and the line break all need escaping in an iCalendar
        // text; the title must come back unchanged after parsing.
        todo->setSummary(QStringLiteral("New; title, with\nbreak"), noon);
        const QByteArray renamed = todo->serialise();
        EXPECT_EQ(linesOtherThan(renamed, completion + QList<QByteArray>{"SUMMARY"}),
                  linesOtherThan(before, completion + QList<QByteArray>{"SUMMARY"}))
            << name.toStdString();
        EXPECT_EQ(ICalendarTodo::parse(renamed)->summary(), "New; title, with\nbreak");
        // New lines keep the file's own line ends.
        EXPECT_EQ(renamed.count("\r\n") == renamed.count('\n'), before.count("\r\n") == before.count('\n'));
    }
}

TEST(ICalendarTodoTest, CompletingAndReopeningSetTheStatusFields) {
    auto todo = ICalendarTodo::parse(corpusFile("todoman.ics"));
    todo->setCompleted(true, noon);
    const QByteArray done = todo->serialise();
    EXPECT_TRUE(done.contains("STATUS:COMPLETED\r\n"));
    EXPECT_TRUE(done.contains("COMPLETED:20261217T120000Z\r\n"));
    EXPECT_TRUE(done.contains("PERCENT-COMPLETE:100\r\n"));
    EXPECT_TRUE(done.contains("LAST-MODIFIED:20261217T120000Z\r\n"));
    // The new line has to stand inside the reminder, not after its end. Searching with the year
    // skips STATUS:COMPLETED, which has no date behind it.
    EXPECT_EQ(done.indexOf("COMPLETED:2026") < done.indexOf("END:VTODO"), true);

    todo->setCompleted(false, noon);
    const QByteArray open = todo->serialise();
    EXPECT_TRUE(open.contains("STATUS:NEEDS-ACTION\r\n"));
    // The leading line break ties the match to the start of a line, so only a COMPLETED property
    // counts. Reopening removes it and the percentage; it does not set them to empty or to 0.
    EXPECT_FALSE(open.contains("\r\nCOMPLETED:"));
    EXPECT_FALSE(open.contains("PERCENT-COMPLETE"));
}

// A tick changes values only: each line it edits keeps its parameters.
TEST(ICalendarTodoTest, ATickKeepsTheParametersOfTheLinesItEdits) {
    // The quoted parameter of LAST-MODIFIED holds both separators. Its value starts at the colon
    // after the closing quote, so cutting at the first colon would damage the line. The input also
    // shows that a VTODO is read without a calendar around it.
    auto todo = ICalendarTodo::parse(
        "BEGIN:VTODO\r\nUID:a1\r\nSTATUS;X-FOO=bar:NEEDS-ACTION\r\nPERCENT-COMPLETE;X-A=1:40\r\n"
        "LAST-MODIFIED;X-B=\"q;:\":20260101T000000Z\r\nEND:VTODO\r\n");
    ASSERT_TRUE(todo);
    todo->setCompleted(true, noon);
    const QByteArray done = todo->serialise();
    EXPECT_TRUE(done.contains("STATUS;X-FOO=bar:COMPLETED\r\n")) << done.toStdString();
    EXPECT_TRUE(done.contains("PERCENT-COMPLETE;X-A=1:100\r\n")) << done.toStdString();
    EXPECT_TRUE(done.contains("LAST-MODIFIED;X-B=\"q;:\":20261217T120000Z\r\n")) << done.toStdString();

    todo->setCompleted(false, noon);
    // Reopening edits the same line again, and the parameter has to survive the second change too.
    EXPECT_TRUE(todo->serialise().contains("STATUS;X-FOO=bar:NEEDS-ACTION\r\n"));
    EXPECT_FALSE(todo->isCompleted());
}

// The file's alarm has a SUMMARY of its own. A rename that went by the property name alone would
// change that one too, which EditsChangeOnlyTheirOwnLines cannot see because it leaves out all
// SUMMARY lines.
TEST(ICalendarTodoTest, OnlyTheTodosOwnSummaryIsEdited) {
    auto todo = ICalendarTodo::parse(corpusFile("jtx-board.ics"));
    todo->setSummary(QStringLiteral("Call the dentist"), noon);
    const QByteArray bytes = todo->serialise();
    EXPECT_TRUE(bytes.contains("SUMMARY;LANGUAGE=de:Call the dentist\r\n"));
    EXPECT_TRUE(bytes.contains("BEGIN:VALARM\r\nACTION:DISPLAY\r\nSUMMARY:Alarm summary\r\n"));
}

// A damaged parameter (a quote that never closes) swallows the value when the
// line is read; a rename written behind it would read back as no title.
TEST(ICalendarTodoTest, ARenameBehindADamagedParameterReadsBack) {
    auto todo = ICalendarTodo::parse("BEGIN:VTODO\r\nUID:a1\r\nSUMMARY;X-NOTE=\"half:Old\r\nEND:VTODO\r\n");
    ASSERT_TRUE(todo);
    // The quote opens before "half" and never closes, so the colon counts as part of the parameter
    // and no value is left.
    EXPECT_EQ(todo->summary(), "");
    todo->setSummary(QStringLiteral("Call the dentist"), noon);
    // Read again from the bytes, since only this shows that the written line no longer hides its
    // value behind the open quote.
    const auto renamed = ICalendarTodo::parse(todo->serialise());
    ASSERT_TRUE(renamed);
    EXPECT_EQ(renamed->summary(), "Call the dentist");
    EXPECT_EQ(renamed->uid(), "a1");
}

TEST(ICalendarTodoTest, NewRemindersFoldLongLinesAtCharacterBoundaries) {
    // Each é takes two octets. After the eight of "SUMMARY:" 67 remain in a line of 75, so a plain
    // cut at 75 would fall inside the 34th é. The emoji takes four octets, and the title's end
    // adds a comma, a semicolon and a backslash that must be escaped.
    const QString title = QString(60, QChar(u'é')) + QStringLiteral(" 🎉 and, a; long\\tail");
    const ICalendarTodo todo = ICalendarTodo::create(QStringLiteral("uid-1"), title, noon);
    const QByteArray bytes = todo.serialise();
    for (const QByteArray& line : bytes.split('\n')) {
        EXPECT_LE(line.size(), 76);  // 75 octets and the CR
        // Decoding puts a replacement character in place of half a character, so a line cut inside
        // one does not encode back to the same bytes.
        EXPECT_TRUE(QString::fromUtf8(line).toUtf8() == line) << "a character was cut in half";
    }
    const auto reread = ICalendarTodo::parse(bytes);
    ASSERT_TRUE(reread);
    EXPECT_EQ(reread->summary(), title);
    EXPECT_EQ(reread->uid(), "uid-1");
    EXPECT_FALSE(reread->isCompleted());
    EXPECT_EQ(reread->created(), noon);
}

TEST(ICalendarTodoTest, WhatIsNoReminderIsRefused) {
    // Nothing at all, a calendar with an event but no reminder, a reminder cut off before its END
    // line, and bytes that are no calendar. The last one needs its length spelled out, since a
    // plain C string would end at the leading zero byte.
    const QByteArray cases[] = {
        "",
        "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:x\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n",
        "BEGIN:VCALENDAR\r\nBEGIN:VTODO\r\nUID:cut-off\r\nSUMMARY:half a fi",
        QByteArray("\x00\xff\xfe:BEGIN\n;;;:\n", 14),
    };
    for (const QByteArray& bytes : cases) EXPECT_FALSE(ICalendarTodo::parse(bytes)) << bytes.toStdString();
}

TEST(ICalendarTodoTest, DatesInEveryForm) {
    // A date alone is local midnight, a trailing Z is UTC, and otherwise the zone id decides. An
    // id that names no zone gives local time, while a value that is no date, such as month 13,
    // gives nothing.
    struct {
        QByteArray value;
        QByteArray tzid;
        std::optional<QDateTime> expected;
    } cases[] = {
        {"20261215", {}, QDateTime(QDate(2026, 12, 15), QTime(0, 0))},
        {"20261215T093000Z", {}, QDateTime(QDate(2026, 12, 15), QTime(9, 30), QTimeZone::utc())},
        {"20261215T093000", "America/New_York",
         QDateTime(QDate(2026, 12, 15), QTime(9, 30), QTimeZone("America/New_York"))},
        {"20261215T093000", "Not/AZone", QDateTime(QDate(2026, 12, 15), QTime(9, 30))},
        {"20261315", {}, std::nullopt},
        {"tomorrow", {}, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ICalendarTodo::parseDateTime(c.value, c.tzid), c.expected) << c.value.toStdString();
}

// The process's zone for the life of the object (Qt and glibc read TZ).
class LocalZone {
public:
    // Both members are read before the body changes TZ; had_ keeps an unset TZ apart from an empty
    // one.
    explicit LocalZone(const char* zone) : old_(qgetenv("TZ")), had_(qEnvironmentVariableIsSet("TZ")) {
        qputenv("TZ", zone);
        // Changing the variable alone does not make the C library take up the new zone; tzset()
        // does.
        tzset();
    }
    ~LocalZone() {
        if (had_)
            qputenv("TZ", old_);
        else
            qunsetenv("TZ");
        // Needed here too, or the C library would go on with the zone of the test that just ended.
        tzset();
    }

private:
    QByteArray old_;
    bool had_;
};

// Wraps one DUE line in a whole calendar. The line comes without its line end, which is added
// here, while the zones must bring their own and go ahead of the reminder.
QByteArray todoFile(const QByteArray& due, const QByteArray& zones = {}) {
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//EN\r\n" + zones +
           "BEGIN:VTODO\r\nUID:due@test\r\nSUMMARY:Due\r\n" + due + "\r\nEND:VTODO\r\nEND:VCALENDAR\r\n";
}

// RFC 2445's own example zone, with the United States' rules since 2007.
const QByteArray usEastern =
    "BEGIN:VTIMEZONE\r\nTZID:US-Eastern\r\nLAST-MODIFIED:19870101T000000Z\r\n"
    "BEGIN:STANDARD\r\nDTSTART:19671029T020000\r\nRRULE:FREQ=YEARLY;BYDAY=1SU;BYMONTH=11\r\n"
    "TZOFFSETFROM:-0400\r\nTZOFFSETTO:-0500\r\nTZNAME:EST\r\nEND:STANDARD\r\n"
    "BEGIN:DAYLIGHT\r\nDTSTART:19870405T020000\r\nRRULE:FREQ=YEARLY;BYDAY=2SU;BYMONTH=3\r\n"
    "TZOFFSETFROM:-0500\r\nTZOFFSETTO:-0400\r\nTZNAME:EDT\r\nEND:DAYLIGHT\r\nEND:VTIMEZONE\r\n";

// As Outlook writes a zone: its display name, observances from 1601.
const QByteArray brasilia =
    "BEGIN:VTIMEZONE\r\nTZID:(UTC-03:00) Brasília\r\n"
    "BEGIN:STANDARD\r\nDTSTART:16010101T000000\r\nTZOFFSETFROM:-0300\r\nTZOFFSETTO:-0300\r\n"
    "END:STANDARD\r\nBEGIN:DAYLIGHT\r\nDTSTART:16010101T000000\r\nTZOFFSETFROM:-0300\r\n"
    "TZOFFSETTO:-0300\r\nEND:DAYLIGHT\r\nEND:VTIMEZONE\r\n";

// The id is a Windows zone name, and the definition comes along with it. Both give +02:00 in July,
// so 09:00 on 15 July 2026 is 07:00Z.
const QByteArray outlookBerlin =
    "BEGIN:VTIMEZONE\r\nTZID:W. Europe Standard Time\r\n"
    "BEGIN:STANDARD\r\nDTSTART:16010101T030000\r\nTZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\n"
    "RRULE:FREQ=YEARLY;INTERVAL=1;BYDAY=-1SU;BYMONTH=10\r\nEND:STANDARD\r\n"
    "BEGIN:DAYLIGHT\r\nDTSTART:16010101T020000\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\n"
    "RRULE:FREQ=YEARLY;INTERVAL=1;BYDAY=-1SU;BYMONTH=3\r\nEND:DAYLIGHT\r\nEND:VTIMEZONE\r\n";

// Changes listed one by one, and a rule written with month days.
const QByteArray listed =
    "BEGIN:VTIMEZONE\r\nTZID:Listed\r\n"
    "BEGIN:STANDARD\r\nDTSTART:20251026T030000\r\nRDATE:20261025T030000,20271031T030000\r\n"
    "TZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\nEND:STANDARD\r\n"
    "BEGIN:DAYLIGHT\r\nDTSTART:20260329T020000\r\nRDATE;VALUE=DATE-TIME:20270328T020000\r\n"
    "TZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\nEND:DAYLIGHT\r\nEND:VTIMEZONE\r\n"
    "BEGIN:VTIMEZONE\r\nTZID:Month-Days\r\n"
    "BEGIN:DAYLIGHT\r\nDTSTART:19700308T020000\r\n"
    "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=SU;BYMONTHDAY=8,9,10,11,12,13,14\r\n"
    "TZOFFSETFROM:-0800\r\nTZOFFSETTO:-0700\r\nEND:DAYLIGHT\r\n"
    "BEGIN:STANDARD\r\nDTSTART:19701101T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=11;BYDAY=1SU\r\n"
    "TZOFFSETFROM:-0700\r\nTZOFFSETTO:-0800\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n";

// A zone whose daylight rule ended (as Brazil's did in 2019): standard
// time from 17 February 2019 on, though the last observance to start is the
// daylight one of November 2018.
const QByteArray endedRule =
    "BEGIN:VTIMEZONE\r\nTZID:My Zone\r\n"
    "BEGIN:STANDARD\r\nDTSTART:20160221T000000\r\n"
    "RRULE:FREQ=YEARLY;BYMONTH=2;BYDAY=3SU;UNTIL=20190217T020000Z\r\n"
    "TZOFFSETFROM:-0200\r\nTZOFFSETTO:-0300\r\nTZNAME:-03\r\nEND:STANDARD\r\n"
    "BEGIN:DAYLIGHT\r\nDTSTART:20181104T000000\r\nTZOFFSETFROM:-0300\r\nTZOFFSETTO:-0200\r\n"
    "TZNAME:-02\r\nEND:DAYLIGHT\r\nEND:VTIMEZONE\r\n";

// As Lotus Notes writes a zone: the hour of each change in BYHOUR and
// BYMINUTE (the DTSTARTs' own times are not the changes' here).
const QByteArray lotusNotes =
    "BEGIN:VTIMEZONE\r\nTZID:Western/Central Europe\r\n"
    "BEGIN:DAYLIGHT\r\nDTSTART:19500326T000000\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\n"
    "RRULE:FREQ=YEARLY;BYMINUTE=0;BYHOUR=2;BYDAY=-1SU;BYMONTH=3\r\nEND:DAYLIGHT\r\n"
    "BEGIN:STANDARD\r\nDTSTART:19501029T000000\r\nTZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\n"
    "RRULE:FREQ=YEARLY;BYMINUTE=0;BYHOUR=3;BYDAY=-1SU;BYMONTH=10\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n";

// Cairo's rules since 2023, the end of summer (the Friday after October's
// last Thursday) picked by year days.
const QByteArray yearDays =
    "BEGIN:VTIMEZONE\r\nTZID:Cairo\r\n"
    "BEGIN:DAYLIGHT\r\nDTSTART:20230428T000000\r\nTZOFFSETFROM:+0200\r\nTZOFFSETTO:+0300\r\n"
    "RRULE:FREQ=YEARLY;BYMONTH=4;BYDAY=-1FR\r\nEND:DAYLIGHT\r\n"
    "BEGIN:STANDARD\r\nDTSTART:20231027T000000\r\nTZOFFSETFROM:+0300\r\nTZOFFSETTO:+0200\r\n"
    "RRULE:FREQ=YEARLY;BYDAY=FR;BYYEARDAY=299,300,301,302,303,304,305\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n";

// Europe's rules with the last Sunday picked by BYSETPOS, one rule ended
// by a ";".
const QByteArray setPositions =
    "BEGIN:VTIMEZONE\r\nTZID:Set-Positions\r\n"
    "BEGIN:DAYLIGHT\r\nDTSTART:19810329T020000\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\n"
    "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=SU;BYSETPOS=-1;\r\nEND:DAYLIGHT\r\n"
    "BEGIN:STANDARD\r\nDTSTART:19961027T030000\r\nTZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\n"
    "RRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=SU;BYSETPOS=-1\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n";

// A zone whose observances only start in 2030.
const QByteArray from2030 =
    "BEGIN:VTIMEZONE\r\nTZID:From-2030\r\n"
    "BEGIN:DAYLIGHT\r\nDTSTART:20300331T020000\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\n"
    "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU\r\nEND:DAYLIGHT\r\n"
    "BEGIN:STANDARD\r\nDTSTART:20301027T030000\r\nTZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\n"
    "RRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n";

QDateTime utcTime(int y, int mo, int d, int h, int mi) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi), QTimeZone::utc());
}

// Due times read as RFC 5545 says: a wall-clock time that a zone skips with
// the offset from before the change, one it repeats as the first, and a
// TZID by what calendar programs mean by it.
TEST(ICalendarTodoTest, DueTimesInEveryZoneForm) {
    // Floating times and ids that nothing resolves are read in the local zone, so it is fixed
    // here; otherwise their expected instants would hold only on a computer set to Berlin's time.
    const LocalZone berlin("Europe/Berlin");
    // New York skips 02:30 on 8 March 2026; at the -05:00 from before the change it is 07:30Z.
    // Lord Howe moves by only half an hour: 02:15 at +10:30 is 15:45Z the day before. On 1
    // November New York has 01:30 twice, and the first, at -04:00, is 05:30Z.
    struct {
        const char* name;
        // The whole property line, parameters included; an id with a colon in it, such as the
        // Outlook display name, has to be quoted.
        QByteArray due;
        // Empty where the id has to be resolved by its name alone or the time has no zone. In
        // "hour of change, just before" the rule's BYHOUR=2 matters: 01:30 is still at +01:00 and
        // gives 00:30Z, whereas a change at the DTSTART's midnight would give 23:30Z the day
        // before.
        QByteArray zones;
        // The instant in UTC. For "year days, last summer hour", days 299 to 305 of 2026 are 26
        // October to 1 November and their Friday is the 30th. At its midnight clocks go back to
        // 23:00, so 23:30 on the 29th comes twice; the first, at +03:00, is 20:30Z.
        QDateTime expected;
    } cases[] = {
        {"skipped, New York", "DUE;TZID=America/New_York:20260308T023000", {}, utcTime(2026, 3, 8, 7, 30)},
        {"skipped, next year", "DUE;TZID=America/New_York:20270314T023000", {}, utcTime(2027, 3, 14, 7, 30)},
        {"skipped, London", "DUE;TZID=Europe/London:20260329T013000", {}, utcTime(2026, 3, 29, 1, 30)},
        {"skipped, Lord Howe",
         "DUE;TZID=Australia/Lord_Howe:20261004T021500",
         {},
         utcTime(2026, 10, 3, 15, 45)},
        {"skipped, Chatham", "DUE;TZID=Pacific/Chatham:20260927T024500", {}, utcTime(2026, 9, 26, 14, 0)},
        {"repeated, New York", "DUE;TZID=America/New_York:20261101T013000", {}, utcTime(2026, 11, 1, 5, 30)},
        {"repeated, Berlin", "DUE;TZID=Europe/Berlin:20261025T023000", {}, utcTime(2026, 10, 25, 0, 30)},
        {"Windows name", "DUE;TZID=Eastern Standard Time:20261215T093000", {}, utcTime(2026, 12, 15, 14, 30)},
        {"Windows name and its zone", "DUE;TZID=W. Europe Standard Time:20260715T090000", outlookBerlin,
         utcTime(2026, 7, 15, 7, 0)},
        {"Outlook display name", "DUE;TZID=\"(UTC-03:00) Brasília\":20261215T093000", brasilia,
         utcTime(2026, 12, 15, 12, 30)},
        {"RFC 2445 id, summer", "DUE;TZID=US-Eastern:20260715T090000", usEastern,
         utcTime(2026, 7, 15, 13, 0)},
        {"RFC 2445 id, winter", "DUE;TZID=US-Eastern:20261215T090000", usEastern,
         utcTime(2026, 12, 15, 14, 0)},
        {"RFC 2445 id, skipped", "DUE;TZID=US-Eastern:20260308T023000", usEastern,
         utcTime(2026, 3, 8, 7, 30)},
        {"RFC 2445 id, repeated", "DUE;TZID=US-Eastern:20261101T013000", usEastern,
         utcTime(2026, 11, 1, 5, 30)},
        {"listed changes, summer", "DUE;TZID=Listed:20260715T090000", listed, utcTime(2026, 7, 15, 7, 0)},
        {"listed changes, winter", "DUE;TZID=Listed:20261215T090000", listed, utcTime(2026, 12, 15, 8, 0)},
        {"month days", "DUE;TZID=Month-Days:20260308T090000", listed, utcTime(2026, 3, 8, 16, 0)},
        {"Mozilla",
         "DUE;TZID=/mozilla.org/20070129_1/Europe/Berlin:20260715T090000",
         {},
         utcTime(2026, 7, 15, 7, 0)},
        {"libical",
         "DUE;TZID=/softwarestudio.org/Olson_20011030_5/America/New_York:20261215T090000",
         {},
         utcTime(2026, 12, 15, 14, 0)},
        // What nothing resolves is local time (Berlin here), never UTC.
        {"unknown letters", "DUE;TZID=FOO:20261215T093000", {}, utcTime(2026, 12, 15, 8, 30)},
        {"unknown zone", "DUE;TZID=Not/AZone:20260715T093000", {}, utcTime(2026, 7, 15, 7, 30)},
        {"floating, skipped", "DUE:20260329T023000", {}, utcTime(2026, 3, 29, 1, 30)},
        {"floating, repeated", "DUE:20261025T023000", {}, utcTime(2026, 10, 25, 0, 30)},
        // The file's own zones, read by their rules to the end. Expected
        // instants from Python's zoneinfo over the system's tzdata, of the
        // IANA zone each file zone copies (America/Sao_Paulo, Europe/Berlin,
        // Africa/Cairo).
        {"rule that ended, after", "DUE;TZID=My Zone:20260715T090000", endedRule,
         utcTime(2026, 7, 15, 12, 0)},
        {"rule that ended, before", "DUE;TZID=My Zone:20190115T090000", endedRule,
         utcTime(2019, 1, 15, 11, 0)},
        {"rule that ended, last night", "DUE;TZID=My Zone:20190216T233000", endedRule,
         utcTime(2019, 2, 17, 1, 30)},
        {"hour of change, summer", "DUE;TZID=Western/Central Europe:20260715T090000", lotusNotes,
         utcTime(2026, 7, 15, 7, 0)},
        {"hour of change, winter", "DUE;TZID=Western/Central Europe:20261215T090000", lotusNotes,
         utcTime(2026, 12, 15, 8, 0)},
        {"hour of change, just before", "DUE;TZID=Western/Central Europe:20260329T013000", lotusNotes,
         utcTime(2026, 3, 29, 0, 30)},
        {"hour of change, repeated", "DUE;TZID=Western/Central Europe:20261025T023000", lotusNotes,
         utcTime(2026, 10, 25, 0, 30)},
        {"year days, summer", "DUE;TZID=Cairo:20260715T090000", yearDays, utcTime(2026, 7, 15, 6, 0)},
        {"year days, last summer hour", "DUE;TZID=Cairo:20261029T233000", yearDays,
         utcTime(2026, 10, 29, 20, 30)},
        {"year days, winter", "DUE;TZID=Cairo:20261115T090000", yearDays, utcTime(2026, 11, 15, 7, 0)},
        {"set positions, summer", "DUE;TZID=Set-Positions:20260715T090000", setPositions,
         utcTime(2026, 7, 15, 7, 0)},
        {"set positions, winter", "DUE;TZID=Set-Positions:20261215T090000", setPositions,
         utcTime(2026, 12, 15, 8, 0)},
        {"set positions, skipped", "DUE;TZID=Set-Positions:20260329T023000", setPositions,
         utcTime(2026, 3, 29, 1, 30)},
        // Before its first observance a zone keeps the offset that
        // observance starts from (+01:00 here; 09:00 is 08:00Z).
        {"before the first observance", "DUE;TZID=From-2030:20260715T090000", from2030,
         utcTime(2026, 7, 15, 8, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray bytes = todoFile(c.due, c.zones);
        const std::optional<ICalendarTodo> todo = ICalendarTodo::parse(bytes);
        ASSERT_TRUE(todo);
        const std::optional<QDateTime> due = todo->due();
        ASSERT_TRUE(due);
        EXPECT_TRUE(due->isValid());
        // Compared in UTC because the zone that the result carries may differ from case to case;
        // only the instant has to be right.
        EXPECT_EQ(due->toUTC(), c.expected) << due->toUTC().toString(Qt::ISODate).toStdString();
        // Working out the due time must leave the file as it was, its zone definitions included.
        EXPECT_EQ(todo->serialise(), bytes);
    }
}

// Lies outside the test because a Qt message handler is a plain function pointer, and a lambda can
// only become one if it captures nothing.
QStringList loggedWarnings;

// A rule that cannot be read (week numbers) leaves its observance at its
// DTSTART alone, and the log says which rule of which zone it was.
TEST(ICalendarTodoTest, ARuleThatDoesNotReadIsLogged) {
    // Only the daylight rule is unreadable. The standard rule still gives a change in October
    // 2026, later than the daylight observance's single start in 1981, so December is at +01:00.
    const QByteArray weekNumbers =
        "BEGIN:VTIMEZONE\r\nTZID:Week-Numbers\r\n"
        "BEGIN:DAYLIGHT\r\nDTSTART:19810329T020000\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\n"
        "RRULE:FREQ=YEARLY;BYWEEKNO=13;BYDAY=SU\r\nEND:DAYLIGHT\r\n"
        "BEGIN:STANDARD\r\nDTSTART:19961027T030000\r\nTZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\n"
        "RRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n";
    loggedWarnings.clear();
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
            if (type == QtWarningMsg) loggedWarnings << message;
        });
    // Parsing and asking for the due time both happen while the handler is in place, so a warning
    // from either step is caught.
    const std::optional<ICalendarTodo> todo =
        ICalendarTodo::parse(todoFile("DUE;TZID=Week-Numbers:20261215T090000", weekNumbers));
    const std::optional<QDateTime> due = todo ? todo->due() : std::nullopt;
    // Put back before the first ASSERT: a failing one returns from the test at once and would
    // leave the handler installed for the tests after it.
    qInstallMessageHandler(previous);
    ASSERT_TRUE(due);
    // Standard time by the rule that reads: 09:00 at +01:00.
    EXPECT_EQ(due->toUTC(), utcTime(2026, 12, 15, 8, 0));
    // One unreadable rule gives one warning, and the reads of the first element below rely on
    // there being one.
    ASSERT_EQ(loggedWarnings.size(), 1);
    EXPECT_TRUE(loggedWarnings[0].contains("Week-Numbers")) << loggedWarnings[0].toStdString();
    EXPECT_TRUE(loggedWarnings[0].contains("BYWEEKNO=13")) << loggedWarnings[0].toStdString();
}

// A floating due is read in the computer's zone in whatever form TZ gives
// it: a zone file's path, a POSIX TZ string, a zone counting leap seconds.
// 02:30 on 29 March 2026 is skipped in each (Berlin's rules); read with the
// offset from before the change it is 01:30Z (Python's zoneinfo,
// Europe/Berlin, fold=0).
TEST(ICalendarTodoTest, FloatingDuesInEveryFormOfTheLocalZone) {
    // In the POSIX form the sign runs the other way, so CET-1 is one hour east of UTC. M3.5.0 and
    // M10.5.0/3 are the last Sundays of March and October, at 02:00 by default and at 03:00. In
    // the "right" zone the system's count includes leap seconds, so an instant taken over from it
    // uncorrected would be some seconds off.
    const char* settings[] = {":/usr/share/zoneinfo/Europe/Berlin", "/usr/share/zoneinfo/Europe/Berlin",
                              "CET-1CEST,M3.5.0,M10.5.0/3", "right/Europe/Berlin"};
    for (const char* setting : settings) {
        SCOPED_TRACE(setting);
        // Made anew for each setting, so the previous TZ is back before the next one is tried.
        const LocalZone zone(setting);
        const std::optional<ICalendarTodo> todo = ICalendarTodo::parse(todoFile("DUE:20260329T023000"));
        ASSERT_TRUE(todo);
        const std::optional<QDateTime> due = todo->due();
        ASSERT_TRUE(due);
        ASSERT_TRUE(due->isValid());
        EXPECT_EQ(due->toUTC(), utcTime(2026, 3, 29, 1, 30));
        // An ordinary time on the other side of the change: 09:00 in July at +02:00 is 07:00Z. A
        // reader stuck at the winter offset would pass the skipped time above and fail here.
        const std::optional<QDateTime> summer = ICalendarTodo::parseDateTime("20260715T090000", {});
        ASSERT_TRUE(summer);
        EXPECT_EQ(summer->toUTC(), utcTime(2026, 7, 15, 7, 0));
    }
}

}  // namespace
}  // namespace stashwell
