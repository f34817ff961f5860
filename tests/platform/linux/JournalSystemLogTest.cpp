/*
 * Runs the log against the write end of a pipe and compares the exact bytes read back from the
 * other end. An entry gains a priority prefix when JOURNAL_STREAM names the descriptor being
 * written to. That variable is process-wide, so each test that builds a log sets or clears it
 * first.
 */
#include "platform/linux/JournalSystemLog.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace stashwell {
namespace {

struct Pipe {
    int fds[2] = {-1, -1};
    // Non-blocking, so that drain's read fails once the pipe is empty; the write end is still open
    // then, and a blocking read would wait forever.
    Pipe() { EXPECT_EQ(::pipe2(fds, O_NONBLOCK), 0); }
    ~Pipe() {
        ::close(fds[0]);
        ::close(fds[1]);
    }
    QByteArray drain() const {
        QByteArray out;
        char buffer[4096];
        ssize_t n;
        while ((n = ::read(fds[0], buffer, sizeof buffer)) > 0) out.append(buffer, n);
        return out;
    }
    // Joins device and inode number the way systemd does in JOURNAL_STREAM: device 14 and inode
    // 5021 give "14:5021".
    QByteArray identity() const {
        struct stat info {};
        ::fstat(fds[1], &info);
        return QByteArray::number(qulonglong(info.st_dev)) + ':' +
               QByteArray::number(qulonglong(info.st_ino));
    }
};

TEST(JournalSystemLogTest, EntriesCarryTheCategoryOnOneLineEach) {
    Pipe pipe;
    qunsetenv("JOURNAL_STREAM");
    JournalSystemLog log(pipe.fds[1]);
    log.write(LogSeverity::info, "app", "launched version=1.0.0");
    log.write(LogSeverity::warning, "keys", "two\nlines\rhere");
    log.console("Stashwell: permission denied");
    EXPECT_EQ(pipe.drain(),
              "stashwell [app] launched version=1.0.0\n"
              "stashwell [keys] two lines here\n"
              "Stashwell: permission denied\n");
}

TEST(JournalSystemLogTest, AJournalStreamGetsEachEntrysPriority) {
    Pipe pipe;
    qputenv("JOURNAL_STREAM", pipe.identity());
    JournalSystemLog log(pipe.fds[1]);
    // Cleared before the first write, yet prefixes are still expected: the choice has to be made
    // while the log is constructed.
    qunsetenv("JOURNAL_STREAM");
    log.write(LogSeverity::info, "updates", "developer build: updates are off");
    log.write(LogSeverity::warning, "capture", "couldn't record a copied text: disk full");
    log.write(LogSeverity::error, "app", "can't open the history database: file is not a database");
    // The prefixes are syslog levels: 6 for info, 4 for warning, 3 for error.
    EXPECT_EQ(pipe.drain(),
              "<6>stashwell [updates] developer build: updates are off\n"
              "<4>stashwell [capture] couldn't record a copied text: disk full\n"
              "<3>stashwell [app] can't open the history database: file is not a database\n");
}

TEST(JournalSystemLogTest, OnlyTheStreamNamedIsTheJournal) {
    // The second pipe supplies a well-formed identity that belongs to a different open stream.
    Pipe pipe, other;
    const struct {
        QByteArray value;
        bool expected;
    } cases[] = {
        {pipe.identity(), true}, {other.identity(), false}, {"", false}, {"1:2:3", false}, {"a:b", false}};
    for (const auto& c : cases)
        EXPECT_EQ(JournalSystemLog::isJournalStream(pipe.fds[1], c.value), c.expected);
}

}  // namespace
}  // namespace stashwell
