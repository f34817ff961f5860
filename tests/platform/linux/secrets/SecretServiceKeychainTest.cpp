#include <gtest/gtest.h>

#include <QProcess>

#include "platform/linux/SecretServiceKeychain.h"
#include "services/CredentialStore.h"
#include "support/qt/TestDeadline.h"

using namespace stashwell;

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
    EXPECT_EQ(keychain.read(service, "missing").value(), std::nullopt);
    ASSERT_TRUE(keychain.write(service, "id-1", "s3cret ✓", "label").ok());
    const auto read = keychain.read(service, "id-1");
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(*read, QByteArray("s3cret ✓"));
    ASSERT_TRUE(keychain.write(service, "id-1", "other", "label").ok());
    EXPECT_EQ(keychain.read(service, "id-1").value(), QByteArray("other"));
    EXPECT_EQ(keychain.read("com.quorvy.stashwell.elsewhere", "id-1").value(), std::nullopt);
}

TEST_F(SecretServiceKeychainTest, CredentialStoreKeepsSecretsInTheKeyring) {
    CredentialStore store(keychain);
    store.save("hunter2", "saved-item-7");
    EXPECT_EQ(store.read("saved-item-7"), QString("hunter2"));
    EXPECT_EQ(keychain.read(CredentialStore::service, "saved-item-7").value(), QByteArray("hunter2"));
}

TEST_F(SecretServiceKeychainTest, RemovedSecretsAreGone) {
    const QString service = QStringLiteral("com.quorvy.stashwell.test");
    ASSERT_TRUE(keychain.write(service, "id-2", "gone soon", "label").ok());
    ASSERT_TRUE(keychain.remove(service, "id-2").ok());
    EXPECT_EQ(keychain.read(service, "id-2").value(), std::nullopt);
    EXPECT_TRUE(keychain.remove(service, "id-2").ok());  // nothing left to remove

    CredentialStore store(keychain);
    store.save("hunter3", "saved-item-8");
    store.remove("saved-item-8");
    EXPECT_EQ(store.read("saved-item-8"), std::nullopt);
}
