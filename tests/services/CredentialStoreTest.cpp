#include <gtest/gtest.h>

#include "platform/fake/FakeKeychain.h"
#include "services/CredentialStore.h"
#include "support/qt/KeychainAnswers.h"
#include "support/qt/LogCapture.h"

using namespace stashwell;
using testsupport::lookupNow;
using testsupport::readNow;

TEST(CredentialStoreTest, SavesAndReadsUnderItsOwnService) {
    FakeKeychain keychain;
    CredentialStore store(keychain);
    EXPECT_FALSE(readNow(store, "id-1"));
    store.save("s3cret ✓", "id-1");
    EXPECT_EQ(readNow(store, "id-1"), QString("s3cret ✓"));
    EXPECT_TRUE(keychain.items.contains({"com.quorvy.stashwell.credentials", "id-1"}));
    EXPECT_EQ(keychain.labels.value({"com.quorvy.stashwell.credentials", "id-1"}),
              "Stashwell saved credential");
    store.save("other", "id-1");
    EXPECT_EQ(readNow(store, "id-1"), QString("other"));
    EXPECT_EQ(keychain.items.size(), 1);

    store.save("", "empty");
    EXPECT_EQ(readNow(store, "empty"), QString(""));

    store.remove("id-1");
    EXPECT_FALSE(readNow(store, "id-1"));
    store.remove("never-saved");  // nothing to remove is no failure
    EXPECT_EQ(readNow(store, "empty"), QString(""));
}

TEST(CredentialStoreTest, FailuresReadAsNoneAndSavesThrowWithTheStoresMessage) {
    FakeKeychain keychain;
    CredentialStore store(keychain);
    keychain.items.insert({CredentialStore::service, "bad"}, QByteArray("\xc3", 1));
    EXPECT_FALSE(readNow(store, "bad"));  // not UTF-8
    keychain.failingServices.insert(CredentialStore::service);
    EXPECT_FALSE(readNow(store, "id"));

    const struct {
        PlatformError failure;
        const char* description;
    } cases[] = {
        {{"No keychain service available", 5}, "No keychain service available"},
        {{"", 7}, "Keychain error 7"},
    };
    for (const auto& c : cases) {
        keychain.failure = c.failure;
        try {
            store.save("x", "id");
            ADD_FAILURE() << "no error";
        } catch (const CredentialStore::StoreError& error) {
            EXPECT_EQ(error.status(), c.failure.code);
            EXPECT_STREQ(error.what(), c.description);
        }
    }
    EXPECT_FALSE(keychain.items.contains({CredentialStore::service, "id"}));

    testsupport::LogCapture log;
    keychain.failure = {"the store is locked", 2};
    store.remove("id");  // never fails towards the caller, but is not silent
    EXPECT_EQ(log.count("[app] warning: couldn't remove a saved credential's secret: the store is locked"),
              1);
}

TEST(CredentialStoreTest, LookupTellsAMissingSecretFromOneItCannotRead) {
    FakeKeychain keychain;
    CredentialStore store(keychain);
    store.save("pw", "id");
    EXPECT_EQ(lookupNow(store, "id").secret, QString("pw"));
    EXPECT_EQ(lookupNow(store, "never-saved").secret, std::nullopt);
    EXPECT_FALSE(lookupNow(store, "never-saved").failure);

    keychain.items.insert({CredentialStore::service, "bad"}, QByteArray("\xc3", 1));
    keychain.failure = {"the store is locked", Keychain::lockedCode};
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
    EXPECT_FALSE(lookupNow(store, "id").locked());
}

// The store answers when the keyring does, not before: nothing waits for it.
TEST(CredentialStoreTest, AnswersComeWhenTheKeyringAnswersAndNotAfterTheirContextIsGone) {
    FakeKeychain keychain;
    CredentialStore store(keychain);
    store.save("pw", "id");
    keychain.holdAnswers = true;
    std::optional<QString> answer;
    QObject context;
    store.read("id", &context, [&](std::optional<QString> secret) { answer = secret; });
    EXPECT_FALSE(answer);
    EXPECT_EQ(keychain.heldAnswers(), 1);
    EXPECT_EQ(keychain.deliverHeldAnswers(), 1);
    EXPECT_EQ(answer, QString("pw"));

    bool called = false;
    {
        QObject gone;
        store.lookup("id", &gone, [&](CredentialStore::Lookup) { called = true; });
    }
    EXPECT_EQ(keychain.deliverHeldAnswers(), 1);
    EXPECT_FALSE(called);
}
