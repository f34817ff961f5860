#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include "platform/linux/SecretServiceKeychain.h"
#include "services/CredentialStore.h"
#include "support/qt/KeychainAnswers.h"

using namespace stashwell;

namespace {

// Every file under the home folder (the test's own) that holds the text.
QStringList filesHolding(const QByteArray& text) {
    QStringList found;
    QDirIterator it(qEnvironmentVariable("HOME"), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(text)) found << file.fileName();
    }
    return found;
}

}  // namespace

// Without a session bus no Secret Service can answer: this executable runs
// on its own, so the bus it names here is the only one it ever uses.
TEST(SecretServiceAbsentTest, SavingFailsWithTheStoresMessageAndNothingIsKeptInTheClear) {
    QTemporaryDir nowhere;
    qputenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + nowhere.filePath("no-bus")).toUtf8());

    SecretServiceKeychain keychain;
    CredentialStore store(keychain);
    const auto error = testsupport::saveNow(store, "hunter2-not-kept", "saved-item-1");
    ASSERT_TRUE(error) << "saved without a secret store";
    EXPECT_NE(error->status(), 0);
    EXPECT_STRNE(error->what(), "");
    EXPECT_EQ(testsupport::readNow(store, "saved-item-1"), std::nullopt);
    const Keychain::ReadResult read =
        testsupport::readNow(keychain, CredentialStore::service, "saved-item-1");
    EXPECT_FALSE(read.ok());
    EXPECT_NE(read.error().code, Keychain::lockedCode);  // no store is not a locked one
    EXPECT_FALSE(testsupport::removeNow(keychain, CredentialStore::service, "saved-item-1").ok());
    EXPECT_EQ(filesHolding("hunter2-not-kept"), QStringList());
}
