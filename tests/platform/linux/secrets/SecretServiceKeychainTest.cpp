#include <gtest/gtest.h>

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QProcess>

#include "platform/linux/SecretServiceKeychain.h"
#include "services/CredentialStore.h"
#include "support/qt/KeychainAnswers.h"
#include "support/qt/TestDeadline.h"

using namespace stashwell;
using testsupport::readNow;

namespace {

// A keyring on this test's private session bus, unlocked with a throwaway
// password; its files live under the test's temporary XDG folders.
class SecretServiceKeychainTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) return;
        QProcess daemon;
        daemon.start(QStringLiteral("gnome-keyring-daemon"),
                     {QStringLiteral("--unlock"), QStringLiteral("--components=secrets")});
        if (!daemon.waitForStarted(testsupport::promptDeadlineMs)) return;
        daemon.write("test-password");
        daemon.closeWriteChannel();
        available_ = daemon.waitForFinished(testsupport::promptDeadlineMs) && daemon.exitCode() == 0;
    }
    void SetUp() override {
        if (!available_) GTEST_SKIP() << "no session bus or keyring daemon";
    }
    static inline bool available_ = false;
    SecretServiceKeychain keychain;
};

}  // namespace

TEST_F(SecretServiceKeychainTest, WritesReadsAndReplacesSecrets) {
    const QString service = QStringLiteral("com.quorvy.stashwell.test");
    EXPECT_EQ(readNow(keychain, service, "missing").value(), std::nullopt);
    ASSERT_TRUE(keychain.write(service, "id-1", "s3cret ✓", "label").ok());
    const auto read = readNow(keychain, service, "id-1");
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(*read, QByteArray("s3cret ✓"));
    ASSERT_TRUE(keychain.write(service, "id-1", "other", "label").ok());
    EXPECT_EQ(readNow(keychain, service, "id-1").value(), QByteArray("other"));
    EXPECT_EQ(readNow(keychain, "com.quorvy.stashwell.elsewhere", "id-1").value(), std::nullopt);
}

TEST_F(SecretServiceKeychainTest, CredentialStoreKeepsSecretsInTheKeyring) {
    CredentialStore store(keychain);
    store.save("hunter2", "saved-item-7");
    EXPECT_EQ(readNow(store, "saved-item-7"), QString("hunter2"));
    EXPECT_EQ(readNow(keychain, CredentialStore::service, "saved-item-7").value(), QByteArray("hunter2"));
}

TEST_F(SecretServiceKeychainTest, RemovedSecretsAreGone) {
    const QString service = QStringLiteral("com.quorvy.stashwell.test");
    ASSERT_TRUE(keychain.write(service, "id-2", "gone soon", "label").ok());
    ASSERT_TRUE(keychain.remove(service, "id-2").ok());
    EXPECT_EQ(readNow(keychain, service, "id-2").value(), std::nullopt);
    EXPECT_TRUE(keychain.remove(service, "id-2").ok());  // nothing left to remove

    CredentialStore store(keychain);
    store.save("hunter3", "saved-item-8");
    store.remove("saved-item-8");
    EXPECT_EQ(readNow(store, "saved-item-8"), std::nullopt);
}

namespace {

QDBusMessage secretServiceCall(const QString& method, const QList<QVariant>& arguments,
                               const QString& interface = QStringLiteral("org.freedesktop.Secret.Service")) {
    QDBusMessage call =
        QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.secrets"),
                                       QStringLiteral("/org/freedesktop/secrets"), interface, method);
    call.setArguments(arguments);
    return QDBusConnection::sessionBus().call(call, QDBus::Block, testsupport::promptDeadlineMs);
}

std::optional<bool> holdsLockedSecret(const QString& service, const QString& account) {
    return testsupport::awaitAnswer<std::optional<bool>>(
        [&](QObject* context, auto done) {
            SecretServiceKeychain::askHoldsLockedSecret(service, account, context, done);
        },
        std::nullopt);
}

const QDBusObjectPath login(QStringLiteral("/org/freedesktop/secrets/collection/login"));

// Unlocks the keyring with its password through the daemon's own interface,
// which asks nobody.
bool unlockWithPassword() {
    const QDBusMessage session =
        secretServiceCall(QStringLiteral("OpenSession"),
                          {QStringLiteral("plain"), QVariant::fromValue(QDBusVariant(QString()))});
    if (session.type() != QDBusMessage::ReplyMessage) return false;
    const QDBusObjectPath sessionPath = qdbus_cast<QDBusObjectPath>(session.arguments().at(1));
    QDBusArgument secret;
    secret.beginStructure();
    secret << sessionPath << QByteArray() << QByteArray("test-password") << QStringLiteral("text/plain");
    secret.endStructure();
    const QDBusMessage unlocked = secretServiceCall(
        QStringLiteral("UnlockWithMasterPassword"), {QVariant::fromValue(login), QVariant::fromValue(secret)},
        QStringLiteral("org.gnome.keyring.InternalUnsupportedGuiltRiddenInterface"));
    return unlocked.type() == QDBusMessage::ReplyMessage;
}

}  // namespace

// A locked keyring is not an empty one: the secret is there, only unreadable
// until the keyring is unlocked, and a read says so instead of "none".
TEST_F(SecretServiceKeychainTest, ALockedSecretIsToldFromAMissingOne) {
    const QString service = QStringLiteral("com.quorvy.stashwell.test");
    ASSERT_TRUE(keychain.write(service, "id-locked", "kept", "label").ok());
    EXPECT_EQ(holdsLockedSecret(service, "id-locked"), false);

    // Nobody answers the unlock prompt: this process takes the prompter's name.
    ASSERT_TRUE(
        QDBusConnection::sessionBus().registerService(QStringLiteral("org.gnome.keyring.SystemPrompter")));
    const QDBusMessage locked =
        secretServiceCall(QStringLiteral("Lock"), {QVariant::fromValue(QList<QDBusObjectPath>{login})});
    ASSERT_EQ(locked.type(), QDBusMessage::ReplyMessage) << locked.errorMessage().toStdString();
    EXPECT_EQ(holdsLockedSecret(service, "id-locked"), true);
    EXPECT_EQ(holdsLockedSecret(service, "missing"), false);
    const auto read = readNow(keychain, service, "id-locked");
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.error().reason, "The keyring is locked");
    EXPECT_EQ(read.error().code, Keychain::lockedCode);
    EXPECT_FALSE(testsupport::lookupNow(CredentialStore(keychain), "id-locked").secret);
    EXPECT_EQ(readNow(keychain, service, "missing").value(), std::nullopt);

    ASSERT_TRUE(unlockWithPassword());
    QDBusConnection::sessionBus().unregisterService(QStringLiteral("org.gnome.keyring.SystemPrompter"));
    EXPECT_EQ(readNow(keychain, service, "id-locked").value(), QByteArray("kept"));
}

// A read never waits for the keyring: it returns at once, and the answer
// comes through the event loop, to a context that is still there.
TEST_F(SecretServiceKeychainTest, AReadReturnsBeforeItsAnswer) {
    const QString service = QStringLiteral("com.quorvy.stashwell.test");
    ASSERT_TRUE(keychain.write(service, "id-3", "later", "label").ok());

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
