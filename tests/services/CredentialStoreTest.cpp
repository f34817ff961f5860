#include <gtest/gtest.h>

#include "platform/fake/FakeKeychain.h"
#include "services/CredentialStore.h"

using namespace stashwell;

TEST(CredentialStoreTest, SavesAndReadsUnderItsOwnService) {
    FakeKeychain keychain;
    CredentialStore store(keychain);
    EXPECT_FALSE(store.read("id-1"));
    store.save("s3cret ✓", "id-1");
    EXPECT_EQ(store.read("id-1"), QString("s3cret ✓"));
    EXPECT_TRUE(keychain.items.contains({"com.quorvy.stashwell.credentials", "id-1"}));
    store.save("other", "id-1");
    EXPECT_EQ(store.read("id-1"), QString("other"));
}

TEST(CredentialStoreTest, FailuresReadAsNoneAndSavesThrowWithTheStatus) {
    FakeKeychain keychain;
    CredentialStore store(keychain);
    keychain.items.insert({CredentialStore::service, "bad"}, QByteArray("\xc3", 1));
    EXPECT_FALSE(store.read("bad"));
    keychain.failingServices.insert(CredentialStore::service);
    EXPECT_FALSE(store.read("id"));
    try {
        store.save("x", "id");
        FAIL() << "no error";
    } catch (const CredentialStore::StoreError& error) {
        EXPECT_EQ(error.status(), 5);
        EXPECT_STREQ(error.what(), "Keychain error 5");
    }
}
