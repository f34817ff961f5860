#include <gtest/gtest.h>

#include "platform/fake/FakeKeychain.h"
#include "services/CredentialStore.h"
#include "support/qt/LogCapture.h"

using namespace stashwell;

TEST(CredentialStoreTest, SavesAndReadsUnderItsOwnService) {
    FakeKeychain keychain;
    CredentialStore store(keychain);
    EXPECT_FALSE(store.read("id-1"));
    store.save("s3cret ✓", "id-1");
    EXPECT_EQ(store.read("id-1"), QString("s3cret ✓"));
    EXPECT_TRUE(keychain.items.contains({"com.quorvy.stashwell.credentials", "id-1"}));
    EXPECT_EQ(keychain.labels.value({"com.quorvy.stashwell.credentials", "id-1"}),
              "Stashwell saved credential");
    store.save("other", "id-1");
    EXPECT_EQ(store.read("id-1"), QString("other"));
    EXPECT_EQ(keychain.items.size(), 1);

    store.save("", "empty");
    EXPECT_EQ(store.read("empty"), QString(""));

    store.remove("id-1");
    EXPECT_FALSE(store.read("id-1"));
    store.remove("never-saved");  // nothing to remove is no failure
    EXPECT_EQ(store.read("empty"), QString(""));
}

TEST(CredentialStoreTest, FailuresReadAsNoneAndSavesThrowWithTheStoresMessage) {
    FakeKeychain keychain;
    CredentialStore store(keychain);
    keychain.items.insert({CredentialStore::service, "bad"}, QByteArray("\xc3", 1));
    EXPECT_FALSE(store.read("bad"));  // not UTF-8
    keychain.failingServices.insert(CredentialStore::service);
    EXPECT_FALSE(store.read("id"));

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
    EXPECT_EQ(store.lookup("id"), QString("pw"));
    EXPECT_EQ(store.lookup("never-saved"), std::nullopt);

    keychain.items.insert({CredentialStore::service, "bad"}, QByteArray("\xc3", 1));
    keychain.failure = {"the store is locked", 2};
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
        EXPECT_FALSE(store.read(c.account));
        try {
            (void)store.lookup(c.account);
            ADD_FAILURE() << "no error";
        } catch (const CredentialStore::StoreError& error) {
            EXPECT_STREQ(error.what(), c.description);
        }
    }
}
