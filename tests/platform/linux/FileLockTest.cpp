// The lock that keeps a second start off a history in use: whoever holds it,
// another start is refused, and it is free again once its holder is gone,
// however the holder ended.
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <memory>

#include <sys/types.h>

#include "platform/linux/FileLock.h"

using stashwell::FileLock;

namespace {

// Another process holding the lock with flock(1), as a running instance
// holds it; ready once a try of ours is refused.
std::unique_ptr<QProcess> holdElsewhere(const QString& path) {
    auto holder = std::make_unique<QProcess>();
    // Without a fork, the process that holds the lock is the one ended.
    holder->start(QStringLiteral("flock"), {QStringLiteral("--exclusive"), QStringLiteral("--no-fork"), path,
                                            QStringLiteral("sleep"), QStringLiteral("600")});
    if (!holder->waitForStarted()) return nullptr;
    const QDeadlineTimer deadline(60'000);
    while (!deadline.hasExpired()) {
        if (FileLock(path).state() == FileLock::State::heldElsewhere) return holder;
        QThread::msleep(20);
    }
    return nullptr;
}

}  // namespace

TEST(FileLockTest, AHolderThatEndsHoweverItEndsFreesTheLock) {
    struct Case {
        const char* how;
        int signal;
    };
    const Case cases[] = {{"killed", SIGKILL}, {"asked to end", SIGTERM}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("instance.lock"));
        auto holder = holdElsewhere(path);
        ASSERT_NE(holder, nullptr) << "flock(1) did not take the lock";
        {
            const FileLock refused(path);
            EXPECT_EQ(refused.state(), FileLock::State::heldElsewhere);
            EXPECT_TRUE(refused.reason().isEmpty());
        }
        ::kill(pid_t(holder->processId()), c.signal);
        ASSERT_TRUE(holder->waitForFinished());
        EXPECT_EQ(FileLock(path).state(), FileLock::State::held);
    }
}

TEST(FileLockTest, TheLockIsOneHoldersAtATimeWithinAProcessToo) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("instance.lock"));
    auto first = std::make_unique<FileLock>(path);
    ASSERT_EQ(first->state(), FileLock::State::held);
    EXPECT_EQ(QFile::permissions(path) & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
    EXPECT_EQ(FileLock(path).state(), FileLock::State::heldElsewhere);
    first.reset();
    EXPECT_EQ(FileLock(path).state(), FileLock::State::held);
}

TEST(FileLockTest, ALockThatCannotBeTakenSaysWhy) {
    QTemporaryDir dir;
    const QString missingFolder = dir.filePath(QStringLiteral("missing/instance.lock"));
    const QString link = dir.filePath(QStringLiteral("link.lock"));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("elsewhere")), link));
    for (const QString& path : {missingFolder, link}) {
        SCOPED_TRACE(path.toStdString());
        const FileLock lock(path);
        EXPECT_EQ(lock.state(), FileLock::State::failed);
        EXPECT_TRUE(lock.reason().contains(path)) << lock.reason().toStdString();
    }
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("elsewhere")))) << "a link is never followed";
}
