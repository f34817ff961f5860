/*
 * Saves, reads, looks up and removes secrets through the credential store, with a fake keychain
 * behind it that keys its items by service and account. Results come back as optionals whose
 * meaning depends on the call: after a save or a removal an empty one is success, after a read it
 * means there is no secret. Failures are set up by putting the service into one of the fake's sets
 * and describing the error in its failure field. With holdAnswers on, answers queue up until
 * deliverHeldAnswers, so a test can look at the time between a request and its answer.
 */
#include <gtest/gtest.h>

#include "platform/fake/FakeKeychain.h"
#include "services/CredentialStore.h"
#include "support/qt/KeychainAnswers.h"
#include "support/qt/LogCapture.h"

using namespace stashwell;
using testsupport::lookupNow;
using testsupport::readNow;
using testsupport::removeNow;
using testsupport::saveNow;

// The service name and label are spelled out here instead of taken from the store's constant, so
// changing either one fails this test. Secrets saved under the old service would not be found
// under a new one.
TEST(CredentialStoreTest, SavesAndReadsUnderItsOwnService) {
    FakeKeychain keychain;
    CredentialStore store(keychain);
    EXPECT_FALSE(readNow(store, "id-1"));
    // The character outside ASCII shows that text survives the way into bytes and back.
    EXPECT_FALSE(saveNow(store, "s3cret ✓", "id-1"));
    EXPECT_EQ(readNow(store, "id-1"), QString("s3cret ✓"));
    EXPECT_TRUE(keychain.items.contains({"com.quorvy.stashwell.credentials", "id-1"}));
    EXPECT_EQ(keychain.labels.value({"com.quorvy.stashwell.credentials", "id-1"}),
              "Stashwell saved credential");
    // A second save under the same account replaces the first, so the keychain still holds one
    // item.
    EXPECT_FALSE(saveNow(store, "other", "id-1"));
    EXPECT_EQ(readNow(store, "id-1"), QString("other"));
    EXPECT_EQ(keychain.items.size(), 1);

    EXPECT_FALSE(saveNow(store, "", "empty"));
    EXPECT_EQ(readNow(store, "empty"), QString(""));

    EXPECT_FALSE(removeNow(store, "id-1"));
    EXPECT_FALSE(readNow(store, "id-1"));
    EXPECT_FALSE(removeNow(store, "never-saved"));  // nothing to remove is no failure
    // Neither removal touched the other account.
    EXPECT_EQ(readNow(store, "empty"), QString(""));
}

TEST(CredentialStoreTest, FailuresReadAsNoneAndSavesFailWithTheStoresMessage) {
    FakeKeychain keychain;
    CredentialStore store(keychain);
    // The byte 0xC3 opens a two-byte UTF-8 sequence and nothing follows it, so the stored bytes
    // can't be decoded.
    keychain.items.insert({CredentialStore::service, "bad"}, QByteArray("\xc3", 1));
    EXPECT_FALSE(readNow(store, "bad"));  // not UTF-8
    keychain.failingServices.insert(CredentialStore::service);
    EXPECT_FALSE(readNow(store, "id"));

    // The error carries the platform's code as its status. Its text is the platform's message in
    // the first case and is built from the code in the second, where 7 gives "Keychain error 7".
    const struct {
        PlatformError failure;
        const char* description;
    } cases[] = {
        {{"No keychain service available", 5}, "No keychain service available"},
        {{"", 7}, "Keychain error 7"},
    };
    for (const auto& c : cases) {
        keychain.failure = c.failure;
        const auto error = saveNow(store, "x", "id");
        // The checks below dereference the error, so the test has to stop here if there is none.
        ASSERT_TRUE(error);
        EXPECT_EQ(error->status(), c.failure.code);
        EXPECT_STREQ(error->what(), c.description);
    }
    EXPECT_FALSE(keychain.items.contains({CredentialStore::service, "id"}));
}

// A secret that stays in the store is never taken for one removed: the
// caller hears why, and the log says so (never the secret), also when
// nobody waits for the answer any more.
TEST(CredentialStoreTest, ASecretThatStaysIsToldAndLogged) {
    FakeKeychain keychain;
    CredentialStore store(keychain);
    // Put into the keychain directly, before its service starts to fail, so that there is a secret
    // to keep.
    keychain.items.insert({CredentialStore::service, "id"}, "hunter2");
    keychain.failingServices.insert(CredentialStore::service);
    // The code decides whether an error counts as locked, not the message: lockedCode makes
    // locked() true.
    keychain.failure = {"The keyring is locked", Keychain::lockedCode};
    testsupport::LogCapture log;
    const auto kept = removeNow(store, "id");
    ASSERT_TRUE(kept);
    EXPECT_TRUE(kept->locked());
    EXPECT_EQ(keychain.items.value({CredentialStore::service, "id"}), "hunter2");
    const QString line =
        "[app] warning: couldn't remove a saved credential's secret from the keyring: The keyring is locked";
    EXPECT_EQ(log.count(line), 1) << log.lines().join("\n").toStdString();

    keychain.holdAnswers = true;
    {
        QObject gone;
        // The context dies at the end of this block while the answer is still held, so the
        // callback must not run. The failed removal still has to reach the log.
        store.remove("id", &gone, [](std::optional<CredentialStore::StoreError>) { ADD_FAILURE(); });
    }
    store.remove("id", nullptr);  // nobody asks for the answer
    EXPECT_EQ(keychain.deliverHeldAnswers(), 2);
    // One line from the first removal and one from each of the two held ones, 1 + 2 = 3.
    EXPECT_EQ(log.count(line), 3);
    EXPECT_FALSE(log.lines().join("\n").contains("hunter2"));
}

// A lookup has three outcomes where a read has two: a secret, neither secret nor failure when
// nothing is saved, or a failure that says why the secret can't be read.
TEST(CredentialStoreTest, LookupTellsAMissingSecretFromOneItCannotRead) {
    FakeKeychain keychain;
    CredentialStore store(keychain);
    EXPECT_FALSE(saveNow(store, "pw", "id"));
    EXPECT_EQ(lookupNow(store, "id").secret, QString("pw"));
    EXPECT_EQ(lookupNow(store, "never-saved").secret, std::nullopt);
    EXPECT_FALSE(lookupNow(store, "never-saved").failure);

    keychain.items.insert({CredentialStore::service, "bad"}, QByteArray("\xc3", 1));
    keychain.failure = {"the store is locked", Keychain::lockedCode};
    // The order matters. The loop marks the service unreadable at the first locked case and leaves
    // it so, which means "bad" has to come first, while its bytes can still be fetched. Under a
    // lock even "never-saved" is a failure, because a locked keyring can't tell that nothing is
    // there.
    const struct {
        const char* account;
        bool locked;
        const char* description;
    } unreadable[] = {
        {"bad", false, "The saved password isn't valid text"},
        {"id", true, "the store is locked"},
        {"never-saved", true, "the store is locked"},
    };
    for (const auto& c : unreadable) {
        SCOPED_TRACE(c.account);
        if (c.locked) keychain.unreadableServices.insert(CredentialStore::service);
        EXPECT_FALSE(readNow(store, c.account));
        const CredentialStore::Lookup found = lookupNow(store, c.account);
        EXPECT_FALSE(found.secret);
        ASSERT_TRUE(found.failure);
        EXPECT_STREQ(found.failure->what(), c.description);
        EXPECT_EQ(found.locked(), c.locked);
    }
    // Any other failure of the store is no lock.
    keychain.failure = {"No keychain service available", 5};
    // The service is still unreadable from the loop; with code 5 in place of lockedCode the same
    // lookup no longer counts as locked.
    EXPECT_FALSE(lookupNow(store, "id").locked());
}

// The store answers when the keyring does, not before: nothing waits for it.
TEST(CredentialStoreTest, AnswersComeWhenTheKeyringAnswersAndNotAfterTheirContextIsGone) {
    FakeKeychain keychain;
    CredentialStore store(keychain);
    EXPECT_FALSE(saveNow(store, "pw", "id"));
    keychain.holdAnswers = true;
    std::optional<QString> answer;
    QObject context;
    store.read("id", &context, [&](std::optional<QString> secret) { answer = secret; });
    // The callback has not run yet: the request sits in the fake as one held answer.
    EXPECT_FALSE(answer);
    EXPECT_EQ(keychain.heldAnswers(), 1);
    EXPECT_EQ(keychain.deliverHeldAnswers(), 1);
    EXPECT_EQ(answer, QString("pw"));

    bool called = false;
    {
        QObject gone;
        store.lookup("id", &gone, [&](CredentialStore::Lookup) { called = true; });
    }
    // The answer is still delivered and counted, but with its context destroyed it reaches no
    // callback.
    EXPECT_EQ(keychain.deliverHeldAnswers(), 1);
    EXPECT_FALSE(called);

    // Saves and removals alike: the store changes, and the answer comes,
    // when the keyring answers.
    std::optional<std::optional<CredentialStore::StoreError>> saved;
    // The outer optional tells whether the callback ran, the inner one carries its error. Success
    // is therefore a set outer and an empty inner value.
    store.save("new", "id", &context,
               [&](std::optional<CredentialStore::StoreError> error) { saved = error; });
    EXPECT_FALSE(saved);
    EXPECT_EQ(keychain.items.value({CredentialStore::service, "id"}), "pw");
    EXPECT_EQ(keychain.deliverHeldAnswers(), 1);
    ASSERT_TRUE(saved);
    EXPECT_FALSE(*saved);
    EXPECT_EQ(keychain.items.value({CredentialStore::service, "id"}), "new");
    std::optional<std::optional<CredentialStore::StoreError>> removed;
    store.remove("id", &context, [&](std::optional<CredentialStore::StoreError> error) { removed = error; });
    EXPECT_FALSE(removed);
    EXPECT_TRUE(keychain.items.contains({CredentialStore::service, "id"}));
    EXPECT_EQ(keychain.deliverHeldAnswers(), 1);
    ASSERT_TRUE(removed);
    EXPECT_FALSE(*removed);
    EXPECT_FALSE(keychain.items.contains({CredentialStore::service, "id"}));
}

// A secret of ours that no saved item names (a save whose row never came)
// is removed and logged by its account, never its secret. One a saved item
// names, one the keyring holds while its save still waits for the answer,
// and another service's stay; a keyring that cannot list its secrets loses
// none.
TEST(CredentialStoreTest, SecretsNoSavedItemNamesAreRemoved) {
    testsupport::LogCapture log;
    FakeKeychain keychain;
    CredentialStore store(keychain);
    // The same account name, "left", is used under this service too, so a removal that compared
    // accounts alone would take the wrong secret.
    const QString elsewhere = "com.quorvy.stashwell.google";
    keychain.items.insert({CredentialStore::service, "named"}, "kept");
    keychain.items.insert({CredentialStore::service, "left"}, "leftover secret");
    keychain.items.insert({elsewhere, "left"}, "token");
    // Holding the answers keeps the save below pending while the unnamed secrets are being
    // removed.
    keychain.holdAnswers = true;
    std::optional<bool> saved;
    store.save("on its way", "saving", nullptr,
               [&](std::optional<CredentialStore::StoreError> failure) { saved = !failure; });
    // The keyring holds the secret; the save's answer has not come.
    keychain.items.insert({CredentialStore::service, "saving"}, "on its way");
    // New requests are answered at once again, so removeUnnamed can finish within its call. The
    // save's own answer stays queued until it is delivered further down.
    keychain.holdAnswers = false;

    // "saving" is missing from the returned names as well; what keeps it is its pending save.
    store.removeUnnamed([] { return QSet<QString>{"named"}; }, nullptr);
    EXPECT_FALSE(keychain.items.contains({CredentialStore::service, "left"}));
    EXPECT_TRUE(keychain.items.contains({CredentialStore::service, "named"}));
    EXPECT_TRUE(keychain.items.contains({CredentialStore::service, "saving"}));
    EXPECT_TRUE(keychain.items.contains({elsewhere, "left"}));
    EXPECT_EQ(log.lines().filter("removing a keyring secret no saved item names: left").size(), 1)
        << log.lines().join("\n").toStdString();
    EXPECT_FALSE(log.lines().join("\n").contains("leftover secret"));
    EXPECT_EQ(keychain.deliverHeldAnswers(), 1);
    EXPECT_EQ(saved, true);

    // Put back so that a removal would have something to take.
    keychain.items.insert({CredentialStore::service, "left"}, "leftover secret");
    keychain.failingServices.insert(CredentialStore::service);
    // The empty set names nothing, so if the listing worked, "named" and "left" would both go.
    store.removeUnnamed([] { return QSet<QString>{}; }, nullptr);
    // The next call must be able to list the keyring, so that the names callback is the part that
    // fails.
    keychain.failingServices.clear();
    // The four are "named", "saving", the restored "left" and the other service's "left".
    EXPECT_EQ(keychain.items.size(), 4);
    EXPECT_EQ(log.lines().filter("couldn't list the keyring's saved credential secrets").size(), 1);

    // Saved items that cannot be listed: nothing is removed either.
    store.removeUnnamed([]() -> QSet<QString> { throw std::runtime_error("disk I/O error"); }, nullptr);
    // The exception stays inside removeUnnamed, and the same four secrets remain.
    EXPECT_EQ(keychain.items.size(), 4);
}
