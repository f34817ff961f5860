#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <functional>

#include "StoppedAtCall.h"
#include "TestKeyring.h"
#include "platform/linux/SecretServiceKeychain.h"
#include "services/CredentialStore.h"
#include "support/qt/KeychainAnswers.h"
#include "support/qt/LogCapture.h"
#include "support/qt/TestDeadline.h"

using namespace stashwell;
using testsupport::readNow;
using testsupport::removeNow;
using testsupport::saveNow;
using testsupport::writeNow;

namespace {

class SecretServiceKeychainTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!testkeyring::start()) GTEST_SKIP() << "no session bus or keyring daemon";
    }
    SecretServiceKeychain keychain;
};

}  // namespace

TEST_F(SecretServiceKeychainTest, WritesReadsAndReplacesSecrets) {
    const QString service = QStringLiteral("com.quorvy.stashwell.test");
    EXPECT_EQ(readNow(keychain, service, "missing").value(), std::nullopt);
    ASSERT_TRUE(writeNow(keychain, service, "id-1", "s3cret ✓").ok());
    const auto read = readNow(keychain, service, "id-1");
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(*read, QByteArray("s3cret ✓"));
    ASSERT_TRUE(writeNow(keychain, service, "id-1", "other").ok());
    EXPECT_EQ(readNow(keychain, service, "id-1").value(), QByteArray("other"));
    EXPECT_EQ(readNow(keychain, "com.quorvy.stashwell.elsewhere", "id-1").value(), std::nullopt);
}

TEST_F(SecretServiceKeychainTest, CredentialStoreKeepsSecretsInTheKeyring) {
    CredentialStore store(keychain);
    ASSERT_FALSE(saveNow(store, "hunter2", "saved-item-7"));
    EXPECT_EQ(readNow(store, "saved-item-7"), QString("hunter2"));
    EXPECT_EQ(readNow(keychain, CredentialStore::service, "saved-item-7").value(), QByteArray("hunter2"));
}

TEST_F(SecretServiceKeychainTest, RemovedSecretsAreGone) {
    const QString service = QStringLiteral("com.quorvy.stashwell.test");
    ASSERT_TRUE(writeNow(keychain, service, "id-2", "gone soon").ok());
    ASSERT_TRUE(removeNow(keychain, service, "id-2").ok());
    EXPECT_EQ(readNow(keychain, service, "id-2").value(), std::nullopt);
    EXPECT_TRUE(removeNow(keychain, service, "id-2").ok());  // nothing left to remove

    CredentialStore store(keychain);
    ASSERT_FALSE(saveNow(store, "hunter3", "saved-item-8"));
    ASSERT_FALSE(removeNow(store, "saved-item-8"));
    EXPECT_EQ(readNow(store, "saved-item-8"), std::nullopt);
}

namespace {

std::optional<bool> holdsLockedSecret(const QString& service, const QString& account) {
    return testsupport::awaitAnswer<std::optional<bool>>(
        [&](QObject* context, auto done) {
            SecretServiceKeychain::askHoldsLockedSecret(service, account, context, done);
        },
        std::nullopt);
}

}  // namespace

// A locked keyring is not an empty one: the secret is there, only unreadable
// until the keyring is unlocked, and a read says so instead of "none".
TEST_F(SecretServiceKeychainTest, ALockedSecretIsToldFromAMissingOne) {
    const QString service = QStringLiteral("com.quorvy.stashwell.test");
    ASSERT_TRUE(writeNow(keychain, service, "id-locked", "kept").ok());
    EXPECT_EQ(holdsLockedSecret(service, "id-locked"), false);

    // Nobody answers the unlock prompt.
    std::optional<testkeyring::NoPrompter> noPrompter;
    noPrompter.emplace();
    ASSERT_TRUE(noPrompter->held());
    ASSERT_TRUE(testkeyring::lock());
    EXPECT_EQ(holdsLockedSecret(service, "id-locked"), true);
    EXPECT_EQ(holdsLockedSecret(service, "missing"), false);
    const auto read = readNow(keychain, service, "id-locked");
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.error().reason, "The keyring is locked");
    EXPECT_EQ(read.error().code, Keychain::lockedCode);
    EXPECT_FALSE(testsupport::lookupNow(CredentialStore(keychain), "id-locked").secret);
    EXPECT_EQ(readNow(keychain, service, "missing").value(), std::nullopt);

    ASSERT_TRUE(testkeyring::unlockWithPassword());
    noPrompter.reset();
    EXPECT_EQ(readNow(keychain, service, "id-locked").value(), QByteArray("kept"));
}

// A read never waits for the keyring: it returns at once, and the answer
// comes through the event loop, to a context that is still there.
TEST_F(SecretServiceKeychainTest, AReadReturnsBeforeItsAnswer) {
    const QString service = QStringLiteral("com.quorvy.stashwell.test");
    ASSERT_TRUE(writeNow(keychain, service, "id-3", "later").ok());

    std::optional<Keychain::ReadResult> answer;
    QEventLoop loop;
    keychain.read(service, "id-3", &loop, [&](Keychain::ReadResult result) {
        answer = std::move(result);
        loop.quit();
    });
    EXPECT_FALSE(answer);  // no event loop has run yet
    QTimer::singleShot(testsupport::promptDeadlineMs, &loop, &QEventLoop::quit);
    loop.exec();
    ASSERT_TRUE(answer);
    ASSERT_TRUE(answer->ok());
    EXPECT_EQ(answer->value(), QByteArray("later"));

    bool called = false;
    auto gone = std::make_unique<QObject>();
    keychain.read(service, "id-3", gone.get(), [&](Keychain::ReadResult) { called = true; });
    gone.reset();
    // QtKeychain runs its jobs one at a time: once a later read has
    // answered, the first one has had its answer too.
    EXPECT_EQ(readNow(keychain, service, "id-3").value(), QByteArray("later"));
    EXPECT_FALSE(called);
}

// A keyring that stays locked (its unlock prompt dismissed) keeps the
// secret: the removal says so, and never that the secret is gone.
TEST_F(SecretServiceKeychainTest, ARemovalThatALockedKeyringRefusesFails) {
    const QString service = QStringLiteral("com.quorvy.stashwell.test");
    ASSERT_TRUE(writeNow(keychain, service, "id-kept", "kept").ok());
    {
        testkeyring::NoPrompter noPrompter;
        ASSERT_TRUE(noPrompter.held());
        ASSERT_TRUE(testkeyring::lock());
        const Result<void> removed = removeNow(keychain, service, "id-kept");
        ASSERT_FALSE(removed.ok()) << "a locked secret reported removed";
        EXPECT_EQ(removed.error().code, Keychain::lockedCode);
        EXPECT_TRUE(removeNow(keychain, service, "never-there").ok()) << "nothing to remove is no failure";
        ASSERT_TRUE(testkeyring::unlockWithPassword());
    }
    EXPECT_EQ(readNow(keychain, service, "id-kept").value(), QByteArray("kept"));
    EXPECT_TRUE(removeNow(keychain, service, "id-kept").ok());
    EXPECT_EQ(readNow(keychain, service, "id-kept").value(), std::nullopt);
}

// A keyring that does not answer (its process stopped) holds up nothing:
// writes and removals return at once and answer once it goes on.
TEST_F(SecretServiceKeychainTest, WritesAndRemovalsNeverWaitForAKeyringThatDoesNotAnswer) {
    const QString service = QStringLiteral("com.quorvy.stashwell.test");
    ASSERT_TRUE(writeNow(keychain, service, "id-hung", "before").ok());
    testkeyring::Stopped stopped;
    ASSERT_TRUE(stopped.stopped());
    QObject context;
    std::optional<Result<void>> written;
    std::optional<Result<void>> removed;
    QElapsedTimer clock;
    clock.start();
    keychain.write(service, "id-hung", "after", "label", &context, [&](Result<void> r) { written = r; });
    keychain.remove(service, "id-other", &context, [&](Result<void> r) { removed = r; });
    EXPECT_LT(clock.elapsed(), 2000) << "the calls waited for the keyring";
    QEventLoop loop;
    QTimer::singleShot(500, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_FALSE(written);
    EXPECT_FALSE(removed);

    stopped.resume();
    const QDeadlineTimer deadline(testsupport::promptDeadlineMs);
    while (!(written && removed) && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    ASSERT_TRUE(written);
    EXPECT_TRUE(written->ok());
    ASSERT_TRUE(removed);
    EXPECT_TRUE(removed->ok());
    EXPECT_EQ(readNow(keychain, service, "id-hung").value(), QByteArray("after"));
}

// The accounts the keyring holds under a service, and none of another's.
TEST_F(SecretServiceKeychainTest, ListsTheAccountsOfAService) {
    const QString service = QStringLiteral("com.quorvy.stashwell.listed");
    auto accounts = [&] {
        return testsupport::awaitAnswer<Result<QStringList>>(
            [&](QObject* context, auto done) { keychain.accounts(service, context, done); },
            PlatformError{QStringLiteral("no answer")});
    };
    ASSERT_TRUE(writeNow(keychain, service, "id-b", "two").ok());
    ASSERT_TRUE(writeNow(keychain, service, "id-a", "one").ok());
    ASSERT_TRUE(writeNow(keychain, "com.quorvy.stashwell.elsewhere", "id-c", "three").ok());
    const Result<QStringList> listed = accounts();
    ASSERT_TRUE(listed.ok()) << listed.error().reason.toStdString();
    EXPECT_EQ(*listed, QStringList({"id-a", "id-b"}));
    ASSERT_TRUE(removeNow(keychain, service, "id-a").ok());
    EXPECT_EQ(accounts().value(), QStringList{"id-b"});
}

// A keyring that hangs at the call that writes or removes a secret: libsecret
// gives up on the call after 25 s, but the keyring carries it out once it
// goes on. Neither operation takes that for a failure: each answers once the
// keyring answers again, with what it holds then.
TEST_F(SecretServiceKeychainTest, AWriteOrRemovalTheKeyringCarriesOutLateSucceeds) {
    const QString service = QStringLiteral("com.quorvy.stashwell.test");
    ASSERT_TRUE(writeNow(keychain, service, "id-before", "warm").ok());  // the session is open
    using Operation = std::function<void(std::function<void(Result<void>)>)>;
    const struct {
        const char* call;
        Operation operation;
        std::optional<QByteArray> after;
    } cases[] = {
        {"CreateItem", [&](auto done) { keychain.write(service, "id-late", "late", "label", nullptr, done); },
         QByteArray("late")},
        {"Delete", [&](auto done) { keychain.remove(service, "id-late", nullptr, done); }, std::nullopt},
    };
    auto waitFor = [](auto condition) {
        const QDeadlineTimer deadline(testsupport::promptDeadlineMs);
        while (!condition() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        return condition();
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        testsupport::LogCapture log;
        std::optional<Result<void>> answer;
        testkeyring::StoppedAtCall stopped(c.call);
        c.operation([&](Result<void> result) { answer = result; });
        // The call timed out: answered, or the wait for the keyring logged.
        ASSERT_TRUE(
            waitFor([&] { return answer || !log.lines().filter("the keyring gave no answer").isEmpty(); }));
        ASSERT_TRUE(stopped.stopped()) << "the keyring was never stopped at its call";
        EXPECT_FALSE(answer) << "the time-out was taken for the answer";
        stopped.resume();
        ASSERT_TRUE(waitFor([&] { return answer.has_value(); }));
        EXPECT_TRUE(answer->ok()) << answer->error().reason.toStdString();
        EXPECT_EQ(readNow(keychain, service, "id-late").value(), c.after);
    }
}
