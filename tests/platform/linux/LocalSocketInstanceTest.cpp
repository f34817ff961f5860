#include "platform/linux/LocalSocketInstance.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <future>
#include <thread>

#include "support/qt/TestDeadline.h"

namespace stashwell {
namespace {

// What a claim came to; none when it failed.
std::optional<SingleInstance::Claim> outcome(const Result<SingleInstance::Claim>& claim) {
    return claim ? std::optional(*claim) : std::nullopt;
}

struct LocalSocketInstanceTest : ::testing::Test {
    QTemporaryDir runtime;
    void SetUp() override { ASSERT_EQ(::chmod(QFile::encodeName(runtime.path()).constData(), 0700), 0); }
};

TEST_F(LocalSocketInstanceTest, FirstLaunchRunsAndLaterLaunchesHandOverTheirLinks) {
    LocalSocketInstance first(runtime.path());
    ASSERT_EQ(outcome(first.claim({})), SingleInstance::Claim::primary);
    QSignalSpy links(&first, &SingleInstance::linksReceived);
    QSignalSpy reopens(&first, &SingleInstance::reopenRequested);

    auto handover = std::async(std::launch::async, [&] {
        LocalSocketInstance second(runtime.path());
        return second.claim({"stashwell://settings", "https://example.com/ignored"});
    });
    ASSERT_TRUE(links.wait(testsupport::promptDeadlineMs));
    EXPECT_EQ(outcome(handover.get()), SingleInstance::Claim::handedOver);
    EXPECT_EQ(links.at(0).at(0).toStringList(), QStringList{"stashwell://settings"});

    auto reopen = std::async(std::launch::async, [&] {
        LocalSocketInstance third(runtime.path());
        return third.claim({});
    });
    ASSERT_TRUE(reopens.wait(testsupport::promptDeadlineMs));
    EXPECT_EQ(outcome(reopen.get()), SingleInstance::Claim::handedOver);
}

TEST_F(LocalSocketInstanceTest, ALaterLaunchWaitsForAnInstanceThatSettledButServesNotYet) {
    // The program settles who runs before its toolkit exists, and serves
    // the socket only once its event loop can.
    LocalSocketInstance first(runtime.path());
    ASSERT_EQ(outcome(first.settle({})), SingleInstance::Claim::primary);
    EXPECT_TRUE(QFile::exists(first.socketPath()));
    QSignalSpy links(&first, &SingleInstance::linksReceived);
    auto handover = std::async(std::launch::async, [&] {
        LocalSocketInstance second(runtime.path(), std::chrono::milliseconds(0));
        return second.settle({"stashwell://open"});
    });
    EXPECT_EQ(handover.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout)
        << "it must wait in the backlog, not give up or start";
    ASSERT_EQ(outcome(first.claim({})), SingleInstance::Claim::primary);
    ASSERT_TRUE(links.wait(testsupport::promptDeadlineMs));
    EXPECT_EQ(outcome(handover.get()), SingleInstance::Claim::handedOver);
    EXPECT_EQ(links.at(0).at(0).toStringList(), QStringList{"stashwell://open"});
}

TEST_F(LocalSocketInstanceTest, TheSocketIsForOurUserOnly) {
    LocalSocketInstance first(runtime.path());
    ASSERT_EQ(outcome(first.claim({})), SingleInstance::Claim::primary);
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(first.socketPath()).constData(), &info), 0);
    EXPECT_TRUE(S_ISSOCK(info.st_mode));
    EXPECT_EQ(info.st_mode & (S_IRWXG | S_IRWXO), 0u);
}

TEST_F(LocalSocketInstanceTest, AStaleSocketFileIsReplaced) {
    {
        LocalSocketInstance crashed(runtime.path());
        ASSERT_EQ(outcome(crashed.claim({})), SingleInstance::Claim::primary);
    }
    QFile stale(QDir(runtime.path()).filePath("stashwell.socket"));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));  // a leftover no one listens on
    stale.close();
    LocalSocketInstance next(runtime.path());
    EXPECT_EQ(outcome(next.claim({})), SingleInstance::Claim::primary);
}

TEST_F(LocalSocketInstanceTest, WhileAnotherProcessHoldsTheLockNoSecondInstanceStarts) {
    // The running instance took the lock but does not answer (yet).
    const int lock =
        ::open(QFile::encodeName(runtime.filePath("stashwell.lock")).constData(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(::flock(lock, LOCK_EX | LOCK_NB), 0);
    LocalSocketInstance late(runtime.path(), std::chrono::milliseconds(0));
    EXPECT_EQ(outcome(late.claim({"stashwell://open"})), std::nullopt);
    EXPECT_FALSE(QFile::exists(late.socketPath())) << "it must not listen in the running instance's place";
    ::close(lock);

    // Once that process is gone the lock is free again.
    LocalSocketInstance next(runtime.path());
    EXPECT_EQ(outcome(next.claim({})), SingleInstance::Claim::primary);
}

TEST_F(LocalSocketInstanceTest, AFolderOthersCanEnterIsRefused) {
    ASSERT_EQ(::chmod(QFile::encodeName(runtime.path()).constData(), 0755), 0);
    LocalSocketInstance instance(runtime.path());
    EXPECT_EQ(outcome(instance.claim({})), std::nullopt);
    EXPECT_FALSE(LocalSocketInstance::isPrivateFolder(""));
    EXPECT_FALSE(LocalSocketInstance::isPrivateFolder(runtime.filePath("missing")));
}

TEST_F(LocalSocketInstanceTest, MalformedOrOversizedMessagesAreDroppedUnanswered) {
    LocalSocketInstance first(runtime.path());
    ASSERT_EQ(outcome(first.claim({})), SingleInstance::Claim::primary);
    QSignalSpy links(&first, &SingleInstance::linksReceived);
    QSignalSpy reopens(&first, &SingleInstance::reopenRequested);

    for (const QByteArray& message :
         {QByteArray("open file:///etc/passwd\nend\n"), QByteArray(64 * 1024, 'a'),
          QByteArray("open stashwell://ok\nreopen\nend\n")}) {
        auto reply = std::async(std::launch::async, [&] {
            QLocalSocket socket;
            socket.connectToServer(first.socketPath());
            if (!socket.waitForConnected(testsupport::promptDeadlineMs)) return QByteArray("no connection");
            socket.write(message);
            socket.waitForBytesWritten(testsupport::promptDeadlineMs);
            QByteArray answer;
            while (socket.waitForReadyRead(testsupport::promptDeadlineMs)) answer += socket.readAll();
            return answer;
        });
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return reply.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready; },
            testsupport::promptDeadlineMs));
        EXPECT_EQ(reply.get(), QByteArray()) << message.left(40).constData();
    }
    EXPECT_EQ(links.count(), 0);
    EXPECT_EQ(reopens.count(), 0);
    // The instance still serves well-formed requests afterwards.
    auto handover = std::async(std::launch::async, [&] {
        LocalSocketInstance second(runtime.path());
        return second.claim({"stashwell://open"});
    });
    ASSERT_TRUE(links.wait(testsupport::promptDeadlineMs));
    EXPECT_EQ(outcome(handover.get()), SingleInstance::Claim::handedOver);
}

}  // namespace
}  // namespace stashwell
