#include <gtest/gtest.h>

#include <sqlite3.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "app/Migration.h"
#include "platform/fake/FakeKeychain.h"
#include "platform/fake/FakeUserDefaults.h"
#include "services/CredentialStore.h"
#include "support/qt/KeychainAnswers.h"
#include "support/qt/LogCapture.h"

using namespace stashwell;

namespace {

void writeFile(const QString& path, const QByteArray& data) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// A history database with the three tables, holding `rows` items.
void makeDatabase(const QString& path, int rows) {
    QDir().mkpath(QFileInfo(path).path());
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    sqlite3_exec(
        db, "CREATE TABLE item(id TEXT); CREATE TABLE folder(id TEXT); CREATE TABLE saved_item(id TEXT);",
        nullptr, nullptr, nullptr);
    for (int i = 0; i < rows; ++i)
        sqlite3_exec(db, "INSERT INTO item VALUES('x')", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

struct MigrationFixture {
    QTemporaryDir tmp;
    FakeUserDefaults defaults;
    testsupport::LogCapture log;
    QString earlier() const { return tmp.path() + "/Marrowdeck"; }
    QString current() const { return tmp.path() + "/Stashwell"; }
    void run(const std::optional<QVariantMap>& settings = std::nullopt) {
        MarrowdeckMigration::migrateFolderAndSettings(tmp.path(), defaults, settings);
    }
};

}  // namespace

TEST(MigrationTest, OnlyEarlierFolderIsMovedUnderTheNewName) {
    MigrationFixture f;
    writeFile(f.earlier() + "/Images/a.png", "png");
    f.run();
    EXPECT_FALSE(QFileInfo::exists(f.earlier()));
    EXPECT_TRUE(QFileInfo::exists(f.current() + "/Images/a.png"));
    EXPECT_EQ(f.log.count("[app] migrated history folder from Marrowdeck"), 1);
}

TEST(MigrationTest, BothFoldersWithRealHistoryLeaveTheEarlierAlone) {
    MigrationFixture f;
    writeFile(f.earlier() + "/Images/a.png", "old");
    makeDatabase(f.current() + "/history.sqlite", 2);
    f.run();
    EXPECT_TRUE(QFileInfo::exists(f.earlier() + "/Images/a.png"));
    EXPECT_FALSE(QFileInfo::exists(f.current() + "/Images/a.png"));
    EXPECT_TRUE(f.log.lines().isEmpty());
}

TEST(MigrationTest, MoveIsRetriedOverAFreshEmptyHistory) {
    struct Case {
        const char* name;
        std::function<void(const QString& current)> prepare;
        bool retried;
    };
    const Case cases[] = {
        {"empty folder", [](const QString& c) { QDir().mkpath(c); }, true},
        {"empty database and folders",
         [](const QString& c) {
             makeDatabase(c + "/history.sqlite", 0);
             QDir().mkpath(c + "/Images");
             QDir().mkpath(c + "/Sensitive");
         },
         true},
        {"database with rows", [](const QString& c) { makeDatabase(c + "/history.sqlite", 1); }, false},
        {"an image", [](const QString& c) { writeFile(c + "/Images/new.png", "new"); }, false},
        {"a file that is no database", [](const QString& c) { writeFile(c + "/history.sqlite", "garbage"); },
         false},
        {"something else", [](const QString& c) { writeFile(c + "/notes.txt", "mine"); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MigrationFixture f;
        writeFile(f.earlier() + "/Images/old.png", "old");
        c.prepare(f.current());
        f.run();
        EXPECT_EQ(QFileInfo::exists(f.current() + "/Images/old.png"), c.retried);
        EXPECT_EQ(QFileInfo::exists(f.earlier()), !c.retried);
        // Nothing is left aside: the empty folder goes once the move succeeded.
        EXPECT_EQ(QDir(f.tmp.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), c.retried ? 1 : 2);
    }
}

TEST(MigrationTest, NeitherFolderDoesNothing) {
    MigrationFixture f;
    f.run();
    EXPECT_FALSE(QFileInfo::exists(f.current()));
    EXPECT_TRUE(f.defaults.boolValue("migratedFromMarrowdeck"));
    EXPECT_TRUE(f.log.lines().isEmpty());
}

TEST(MigrationTest, SettingsAreCopiedOnceWithoutOverridingNewChoices) {
    MigrationFixture f;
    f.defaults.registerDefaults({{"retentionDays", qint64(30)}});  // a registered default is not a choice
    f.run(QVariantMap{{"retentionDays", qint64(7)}, {"autoPaste", false}});
    EXPECT_EQ(f.defaults.integerValue("retentionDays"), 7);
    EXPECT_EQ(f.defaults.value("autoPaste"), QVariant(false));
    EXPECT_EQ(f.log.count("[app] migrated 2 settings from Marrowdeck"), 1);

    MigrationFixture kept;
    kept.defaults.setValue("retentionDays", qint64(90));
    kept.run(QVariantMap{{"retentionDays", qint64(7)}, {"autoPaste", false}});
    EXPECT_EQ(kept.defaults.integerValue("retentionDays"), 90);
    EXPECT_EQ(kept.log.count("[app] migrated 2 settings from Marrowdeck"), 1);

    // A second launch never copies again, even new keys.
    kept.run(QVariantMap{{"maxItems", qint64(1)}});
    EXPECT_FALSE(kept.defaults.hasStoredValue("maxItems"));
}

TEST(MigrationTest, MissingEarlierSettingsStillSetsTheFlag) {
    MigrationFixture f;
    f.run(std::nullopt);
    EXPECT_TRUE(f.defaults.boolValue("migratedFromMarrowdeck"));
    EXPECT_TRUE(f.log.lines().isEmpty());
}

TEST(MigrationTest, CredentialSecretsAreFilledFromTheEarlierService) {
    FakeKeychain keychain;
    CredentialStore store(keychain);
    const QString earlier = MarrowdeckMigration::earlierCredentialService;
    keychain.items.insert({earlier, "a"}, "old-a");
    keychain.items.insert({earlier, "b"}, "old-b");
    keychain.items.insert({CredentialStore::service, "b"}, "new-b");
    keychain.items.insert({earlier, "c"}, QByteArray("\xff\xfe", 2));  // not UTF-8
    MarrowdeckMigration::migrateCredentials(
        [] {
            return std::vector<QString>{"a", "b", "c", "d"};
        },
        store, keychain, nullptr);
    EXPECT_EQ(testsupport::readNow(store, "a"), QString("old-a"));
    EXPECT_EQ(testsupport::readNow(store, "b"), QString("new-b"));  // never overwritten
    EXPECT_FALSE(testsupport::readNow(store, "c"));
    EXPECT_FALSE(testsupport::readNow(store, "d"));
    EXPECT_EQ(keychain.labels.value({CredentialStore::service, "a"}), "Stashwell saved credential");
}

TEST(MigrationTest, CredentialFailuresAreSkippedAndOnlyAnUnreadableHistoryIsLogged) {
    testsupport::LogCapture log;
    FakeKeychain keychain;
    CredentialStore store(keychain);
    keychain.items.insert({MarrowdeckMigration::earlierCredentialService, "a"}, "old-a");
    keychain.failingServices.insert(CredentialStore::service);
    MarrowdeckMigration::migrateCredentials([] { return std::vector<QString>{"a"}; }, store, keychain,
                                            nullptr);
    MarrowdeckMigration::migrateCredentials([]() -> std::vector<QString> { throw std::runtime_error("db"); },
                                            store, keychain, nullptr);
    // A keyring that refuses passes quietly; the history that can't list the
    // credentials is a failure of ours, logged once.
    ASSERT_EQ(log.lines().size(), 1);
    EXPECT_TRUE(log.lines().front().contains("couldn't list saved credentials"))
        << log.lines().front().toStdString();

    // Our own copy, there but unreadable (a locked keyring), is never written over.
    FakeKeychain locked;
    CredentialStore lockedStore(locked);
    locked.items.insert({MarrowdeckMigration::earlierCredentialService, "a"}, "old-a");
    locked.items.insert({CredentialStore::service, "a"}, "new-a");
    locked.unreadableServices.insert(CredentialStore::service);
    MarrowdeckMigration::migrateCredentials([] { return std::vector<QString>{"a"}; }, lockedStore, locked,
                                            nullptr);
    EXPECT_EQ(locked.items.value({CredentialStore::service, "a"}), "new-a");
}

// The copy waits for the keyring's answers without holding up the launch,
// and is dropped when its owner goes before they come.
TEST(MigrationTest, CredentialsAreCopiedWhenTheKeyringAnswers) {
    FakeKeychain keychain;
    CredentialStore store(keychain);
    keychain.items.insert({MarrowdeckMigration::earlierCredentialService, "a"}, "old-a");
    keychain.holdAnswers = true;
    auto owner = std::make_unique<QObject>();
    MarrowdeckMigration::migrateCredentials([] { return std::vector<QString>{"a"}; }, store, keychain,
                                            owner.get());
    EXPECT_FALSE(keychain.items.contains({CredentialStore::service, "a"}));
    EXPECT_EQ(keychain.deliverHeldAnswers(), 3);  // ours, the earlier product's, then the copy
    EXPECT_EQ(keychain.items.value({CredentialStore::service, "a"}), "old-a");

    keychain.items.remove({CredentialStore::service, "a"});
    MarrowdeckMigration::migrateCredentials([] { return std::vector<QString>{"a"}; }, store, keychain,
                                            owner.get());
    owner.reset();
    EXPECT_EQ(keychain.deliverHeldAnswers(), 1);
    EXPECT_FALSE(keychain.items.contains({CredentialStore::service, "a"}));
}
