/*
 * Checks the diagnostic log both through its static functions, which format a line or append it to
 * a file at once, and through a log object's write. A write passes the message to the system side
 * within the call and hands the file work to an executor. The tests supply the executor, the
 * system side and, where the time matters, the clock. The file may therefore be read only after
 * the executor's work has run, by runAll or by draining the queue.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <thread>

#include "app/DiagnosticLog.h"
#include "app/SerialQueue.h"

using stashwell::DiagnosticLog;

namespace {

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Collects the file work instead of running it, so a test decides when the
// worker runs.
struct ManualExecutor {
    std::vector<std::function<void()>> tasks;
    // The returned function keeps a pointer to this object, so the object must outlive the log
    // that uses it. The test declares it first for that reason.
    DiagnosticLog::Executor executor() {
        return [this](std::function<void()> t) { tasks.push_back(std::move(t)); };
    }
    // Runs the tasks in the order they came. A task must not add another one here, since that
    // could move the vector while it is being walked.
    void runAll() {
        for (auto& t : tasks) t();
        tasks.clear();
    }
};

// The half second is there to show that the format drops fractions: 14:07:09.500 is written as
// 14:07:09Z.
const QDateTime fixedTime = QDateTime(QDate(2026, 3, 5), QTime(14, 7, 9, 500), Qt::UTC);

}  // namespace

TEST(DiagnosticLogTest, LineFormat) {
    EXPECT_EQ(DiagnosticLog::formatLine(fixedTime, "app", "launched"), "2026-03-05T14:07:09Z [app] launched\n");
    EXPECT_EQ(DiagnosticLog::formatLine(fixedTime, "app", ""), "2026-03-05T14:07:09Z [app] \n");
}

TEST(DiagnosticLogTest, SystemSideIsImmediateAndTheFileWaitsForTheWorker) {
    QTemporaryDir tmp;
    const QString path = tmp.path() + "/state/Stashwell/diagnostics.log";
    ManualExecutor worker;
    std::vector<QString> system;
    DiagnosticLog log(path, worker.executor(), [&](const QString& c, const QString& m) { system.push_back(c + ":" + m); },
                      [] { return fixedTime; });
    log.write("updates", "version gate blocked=true");
    EXPECT_EQ(system, std::vector<QString>{"updates:version gate blocked=true"});
    EXPECT_FALSE(QFileInfo::exists(path));
    worker.runAll();
    EXPECT_EQ(readAll(path), "2026-03-05T14:07:09Z [updates] version gate blocked=true\n");
    // The log may hold private details, so other users must get no access to the folder and
    // neither they nor the group may read the file.
    EXPECT_EQ(QFileInfo(tmp.path() + "/state/Stashwell").permissions() & (QFile::ReadOther | QFile::ExeOther), 0);
    EXPECT_EQ(QFileInfo(path).permissions() & (QFile::ReadOther | QFile::ReadGroup), 0);
}

TEST(DiagnosticLogTest, FileOverTheLimitStartsAfresh) {
    QTemporaryDir tmp;
    const QString path = tmp.path() + "/diagnostics.log";
    struct Case {
        qint64 size;
        bool kept;
    };
    // The limit itself is still allowed: such a file grows by the 4 bytes of "new\n". One byte
    // more and the old content is dropped, which leaves just those 4 bytes.
    for (const Case c : {Case{DiagnosticLog::sizeLimit, true}, Case{DiagnosticLog::sizeLimit + 1, false}}) {
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(QByteArray(c.size, 'x'));
        }
        DiagnosticLog::appendLine(path, "new\n");
        const QByteArray content = readAll(path);
        EXPECT_EQ(content.size(), c.kept ? c.size + 4 : 4) << c.size;
        EXPECT_TRUE(content.endsWith("new\n"));
    }
}

TEST(DiagnosticLogTest, DeletedFileIsCreatedAgain) {
    QTemporaryDir tmp;
    const QString path = tmp.path() + "/diagnostics.log";
    DiagnosticLog::appendLine(path, "a\n");
    QFile::remove(path);
    DiagnosticLog::appendLine(path, "b\n");
    EXPECT_EQ(readAll(path), "b\n");
}

TEST(DiagnosticLogTest, UnwritableFolderLosesTheLineQuietly) {
    QTemporaryDir tmp;
    QFile blocker(tmp.path() + "/file");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    DiagnosticLog::appendLine(tmp.path() + "/file/diagnostics.log", "a\n");  // parent is a file
    // Getting here is the whole test: the append must come back without a crash or an exception.
    SUCCEED();
}

TEST(DiagnosticLogTest, TwoThreadsWriteWholeLinesInTheirOwnOrder) {
    QTemporaryDir tmp;
    const QString path = tmp.path() + "/diagnostics.log";
    stashwell::SerialQueue queue;
    DiagnosticLog log(path, [&](std::function<void()> t) { queue.post(std::move(t)); }, [](const QString&, const QString&) {});
    constexpr int perThread = 300;
    auto writer = [&](const char* tag) {
        for (int i = 0; i < perThread; ++i) log.write(tag, QString::number(i));
    };
    std::thread a(writer, "a"), b(writer, "b");
    a.join();
    b.join();
    // The joins guarantee that all lines have been posted, and the drain that they have been
    // written. Reading earlier could miss the last ones.
    queue.drain();
    const QList<QByteArray> lines = readAll(path).split('\n');
    ASSERT_EQ(lines.size(), 2 * perThread + 1);  // trailing empty after the last line feed
    int nextA = 0, nextB = 0;
    for (const QByteArray& line : lines.mid(0, 2 * perThread)) {
        // A whole line such as "2026-03-05T14:07:09Z [a] 17" has three parts. Two lines run
        // together or a torn one would give another count.
        const QList<QByteArray> parts = line.split(' ');
        ASSERT_EQ(parts.size(), 3) << line.toStdString();
        const int n = parts[2].toInt();
        // The threads may interleave freely, but within each tag the numbers must rise from 0
        // without a gap.
        if (parts[1] == "[a]") EXPECT_EQ(n, nextA++);
        else EXPECT_EQ(n, nextB++);
    }
    EXPECT_EQ(nextA, perThread);
    EXPECT_EQ(nextB, perThread);
}
