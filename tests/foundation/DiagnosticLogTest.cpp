/*
 * Checks that log entries reach the system log at once and, by way of a work queue, a file as
 * single escaped lines. The tests choose the queue: one that holds tasks until told, one that runs
 * them inside the write, or a real serial queue for two threads. A fake system log records what it
 * is given, and a fixed clock makes whole lines comparable. Each file lies in its test's own
 * temporary directory.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <thread>

#include "foundation/DiagnosticLog.h"
#include "foundation/Log.h"
#include "platform/SerialQueue.h"
#include "platform/fake/FakeSystemLog.h"
#include "platform/fake/InlineWorkQueues.h"
#include "support/FileSizeLimit.h"

using namespace stashwell;

namespace {

// A missing or unreadable file gives the same empty array as an empty file, so the tests compare
// with text that is not empty.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Keeps the file work instead of running it, so a test decides when the
// worker runs.
struct HeldQueue final : WorkQueue {
    std::vector<std::function<void()>> tasks;
    void post(std::function<void()> work) override { tasks.push_back(std::move(work)); }
    void runAll() {
        // The list is emptied before the first task runs: a task that posts another adds to the
        // fresh list and cannot upset this loop.
        for (auto& t : std::exchange(tasks, {})) t();
    }
};

// The 500 ms show in no line: the time reads 14:07:09Z, cut to whole seconds and not rounded up to
// 10.
const QDateTime fixedTime = QDateTime(QDate(2026, 3, 5), QTime(14, 7, 9, 500), Qt::UTC);

}  // namespace

TEST(DiagnosticLogTest, LinesCarryTimeCategorySeverityAndEscapedMessage) {
    struct Case {
        LogSeverity severity;
        QString message;
        QByteArray line;
    } cases[] = {
        {LogSeverity::info, "launched", "2026-03-05T14:07:09Z [app] launched\n"},
        {LogSeverity::info, "", "2026-03-05T14:07:09Z [app] \n"},
        {LogSeverity::warning, "disk full", "2026-03-05T14:07:09Z [app] warning: disk full\n"},
        {LogSeverity::error, "gone", "2026-03-05T14:07:09Z [app] error: gone\n"},
        // A value with a line break must not forge a line of its own.
        {LogSeverity::info, "types=text/plain\n2026-01-01T00:00:00Z [app] forged",
         "2026-03-05T14:07:09Z [app] types=text/plain\\n2026-01-01T00:00:00Z [app] forged\n"},
        {LogSeverity::info, QString("tab\there\r\x1b[31m\u2028"),
         "2026-03-05T14:07:09Z [app] tab\\there\\r\\x1b[31m\\x2028\n"},
    };
    // Only the message is escaped, before formatLine adds the line feed that ends the entry.
    // Characters without a short form become \x and their hex value, so U+2028 gives \x2028.
    for (const Case& c : cases)
        EXPECT_EQ(DiagnosticLog::formatLine(fixedTime, c.severity, "app", DiagnosticLog::escaped(c.message)),
                  c.line);
}

TEST(DiagnosticLogTest, SystemSideIsImmediateAndTheFileWaitsForTheWorker) {
    QTemporaryDir tmp;
    const QString path = tmp.path() + "/state/Stashwell/diagnostics.log";
    HeldQueue worker;
    FakeSystemLog system;
    DiagnosticLog log(path, worker, system, [] { return fixedTime; });
    log.write(LogSeverity::info, "updates", "version gate blocked=true");
    EXPECT_EQ(system.entries(), QStringList{"[updates] version gate blocked=true"});
    EXPECT_FALSE(QFileInfo::exists(path));
    worker.runAll();
    EXPECT_EQ(readAll(path), "2026-03-05T14:07:09Z [updates] version gate blocked=true\n");
    EXPECT_EQ(QFileInfo(tmp.path() + "/state/Stashwell").permissions() & (QFile::ReadOther | QFile::ExeOther),
              0);
    EXPECT_EQ(QFileInfo(path).permissions() & (QFile::ReadOther | QFile::ReadGroup), 0);
}

TEST(DiagnosticLogTest, InstalledItTakesOurCategoriesAndLeavesQtsOwn) {
    QTemporaryDir tmp;
    const QString path = tmp.path() + "/diagnostics.log";
    InlineWorkQueue worker;
    FakeSystemLog system;
    {
        // Not called log, since a local of that name would hide the free function log called
        // below.
        DiagnosticLog diagnostics(path, worker, system, [] { return fixedTime; });
        diagnostics.install();
        log(logCapture, "skipped text over the size limit");
        logWarning(logImages, "couldn't save image: File too large");
        QLoggingCategory other("qt.other");
        qCWarning(other) << "not ours";
    }
    // The block has destroyed the installed log. This call must add nothing to either record, and
    // must not reach the dead object.
    log(logCapture, "after the log went");
    EXPECT_EQ(system.entries(), QStringList({"[capture] skipped text over the size limit",
                                             "[images] warning: couldn't save image: File too large"}));
    EXPECT_EQ(readAll(path),
              "2026-03-05T14:07:09Z [capture] skipped text over the size limit\n"
              "2026-03-05T14:07:09Z [images] warning: couldn't save image: File too large\n");
}

TEST(DiagnosticLogTest, FileOverTheLimitStartsAfresh) {
    QTemporaryDir tmp;
    const QString path = tmp.path() + "/diagnostics.log";
    struct Case {
        qint64 size;
        bool kept;
    };
    // The size is judged before the append: at exactly sizeLimit the file is kept and grows by the
    // 4 bytes of the new line, and with one byte more only those 4 remain.
    for (const Case c : {Case{DiagnosticLog::sizeLimit, true}, Case{DiagnosticLog::sizeLimit + 1, false}}) {
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(QByteArray(c.size, 'x'));
        }
        // False is success here: what comes back is true when there is a failure to tell.
        EXPECT_FALSE(DiagnosticLog::appendLine(path, "new\n"));
        const QByteArray content = readAll(path);
        EXPECT_EQ(content.size(), c.kept ? c.size + 4 : 4) << c.size;
        EXPECT_TRUE(content.endsWith("new\n"));
    }
}

TEST(DiagnosticLogTest, DeletedFileIsCreatedAgain) {
    QTemporaryDir tmp;
    const QString path = tmp.path() + "/diagnostics.log";
    EXPECT_FALSE(DiagnosticLog::appendLine(path, "a\n"));
    QFile::remove(path);
    EXPECT_FALSE(DiagnosticLog::appendLine(path, "b\n"));
    EXPECT_EQ(readAll(path), "b\n");
}

TEST(DiagnosticLogTest, AFileThatCannotBeWrittenIsReportedOnceAndKeepsNoPartOfALine) {
    QTemporaryDir tmp;
    const QString path = tmp.path() + "/diagnostics.log";
    ASSERT_FALSE(DiagnosticLog::appendLine(path, "first\n"));
    InlineWorkQueue worker;
    FakeSystemLog system;
    DiagnosticLog log(path, worker, system, [] { return fixedTime; });
    {
        // The file already has 6 of the 10 bytes, so part of a line could still get in before the
        // write fails; that part must be taken out again.
        testsupport::FileSizeLimit limit(10);
        log.write(LogSeverity::info, "app", "a line too long for what is left");
        log.write(LogSeverity::info, "app", "another");
    }
    EXPECT_EQ(readAll(path), "first\n");
    // Both messages reach the system log too, so the report is picked out by its text; two
    // failures give one.
    const QStringList reports = system.entries().filter("can't write the diagnostics file");
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports[0].startsWith("[app] warning: "));

    QFile blocker(tmp.path() + "/file");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_TRUE(DiagnosticLog::appendLine(tmp.path() + "/file/diagnostics.log", "a\n"));  // parent is a file
}

TEST(DiagnosticLogTest, TwoThreadsWriteWholeLinesInTheirOwnOrder) {
    QTemporaryDir tmp;
    const QString path = tmp.path() + "/diagnostics.log";
    FakeSystemLog system;
    SerialQueue queue;
    DiagnosticLog log(path, queue, system);
    constexpr int perThread = 300;
    // Each thread writes its own category, so order can be checked per thread however the two
    // interleave.
    auto writer = [&](const char* tag) {
        for (int i = 0; i < perThread; ++i) log.write(LogSeverity::info, tag, QString::number(i));
    };
    std::thread a(writer, "a"), b(writer, "b");
    a.join();
    b.join();
    // join ends the writes, not the file tasks they posted; without drain the read could miss the
    // last lines.
    queue.drain();
    const QList<QByteArray> lines = readAll(path).split('\n');
    ASSERT_EQ(lines.size(), 2 * perThread + 1);  // trailing empty after the last line feed
    int nextA = 0, nextB = 0;
    for (const QByteArray& line : lines.mid(0, 2 * perThread)) {
        const QList<QByteArray> parts = line.split(' ');
        ASSERT_EQ(parts.size(), 3) << line.toStdString();
        const int n = parts[2].toInt();
        // Each thread's numbers must come as 0, 1, 2 and so on; a lost or repeated line puts later
        // ones out of step.
        if (parts[1] == "[a]")
            EXPECT_EQ(n, nextA++);
        else
            EXPECT_EQ(n, nextB++);
    }
    EXPECT_EQ(nextA, perThread);
    EXPECT_EQ(nextB, perThread);
}
