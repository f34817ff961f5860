#include <gtest/gtest.h>

#include "calendar/ChromeProfiles.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeFileSystem.h"

using namespace stashwell;

namespace {

FakeFileSystem::File fileOf(const QByteArray& content) {
    FakeFileSystem::File file;
    file.content = content;
    return file;
}

const QString folder = QStringLiteral("/home/u/.config/chromium");

class ChromeProfilesTest : public ::testing::Test {
protected:
    void put(const QString& relative, const QByteArray& json) {
        files.put(folder + QLatin1Char('/') + relative, fileOf(json));
    }
    QStringList directories() {
        QStringList names;
        for (const ChromeProfiles::Profile& profile : profiles.profiles()) names.append(profile.directory);
        names.sort();
        return names;
    }

    FakeFileSystem files;
    FakeClock clock;
    ChromeProfiles profiles{files, clock, folder};
};

TEST_F(ChromeProfilesTest, KeepsOnlyDefaultAndNumberedProfileFolders) {
    put(QStringLiteral("Local State"), R"({"profile":{"info_cache":{
        "Default":{}, "Profile 1":{}, "Profile 12":{}, "Guest Profile":{}, "System Profile":{},
        "profile 2":{}, "Profile 3/../../x":{}, "../Default":{}, "Profile 4 ":{}}}})");
    EXPECT_EQ(directories(), (QStringList{QStringLiteral("Default"), QStringLiteral("Profile 1"),
                                          QStringLiteral("Profile 12")}));
    for (const char* name : {"Default", "Profile 7"})
        EXPECT_TRUE(ChromeProfiles::isProfileDirectory(QString::fromUtf8(name)));
    for (const char* name : {"", "Profile", "Profile x", "Profile 1\n", "Default/..", "Profile -1"})
        EXPECT_FALSE(ChromeProfiles::isProfileDirectory(QString::fromUtf8(name)));
}

TEST_F(ChromeProfilesTest, ReadsNamesAndAddressesAndPrefersTheSignedInProfile) {
    put(QStringLiteral("Local State"), R"({"profile":{"info_cache":{
        "Default":{"name":"Home","user_name":""},
        "Profile 1":{"user_name":"Ann@Work.com"}}}})");
    put(QStringLiteral("Default/Preferences"),
        R"({"account_info":[{"email":"ann@work.com"},{"email":"Me@Home.org"},{"full_name":"x"}]})");

    const std::optional<ChromeProfiles::Profile> home = profiles.profile(QStringLiteral("me@home.org"));
    ASSERT_TRUE(home);
    EXPECT_EQ(home->directory, QStringLiteral("Default"));
    EXPECT_EQ(home->name, QStringLiteral("Home"));
    EXPECT_FALSE(home->primary);
    EXPECT_EQ(home->accounts, (QSet<QString>{QStringLiteral("ann@work.com"), QStringLiteral("me@home.org")}));

    const std::optional<ChromeProfiles::Profile> work = profiles.profile(QStringLiteral("ANN@WORK.COM"));
    ASSERT_TRUE(work);
    EXPECT_EQ(work->directory, QStringLiteral("Profile 1"));
    EXPECT_EQ(work->name, QStringLiteral("Profile 1"));  // no name: the folder's
    EXPECT_FALSE(profiles.profile(QStringLiteral("nobody@x.com")));
}

TEST_F(ChromeProfilesTest, BadFilesGiveNoProfilesOrNoExtraAccounts) {
    const QByteArray bad[] = {"", "not json", "[]", R"({"profile":[]})",
                              R"({"profile":{"info_cache":{"Default":1}}})"};
    for (const QByteArray& state : bad) {
        SCOPED_TRACE(state.toStdString());
        FakeFileSystem fresh;
        fresh.put(folder + QStringLiteral("/Local State"), fileOf(state));
        ChromeProfiles reader(fresh, clock, folder);
        EXPECT_TRUE(reader.profiles().empty());
    }
    put(QStringLiteral("Local State"), R"({"profile":{"info_cache":{"Default":{"user_name":"a@x.com"}}}})");
    put(QStringLiteral("Default/Preferences"), R"({"account_info":[{"email":"b@x.com"}, 3]})");
    const std::vector<ChromeProfiles::Profile> list = profiles.profiles();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].accounts, QSet<QString>{QStringLiteral("a@x.com")});
}

TEST_F(ChromeProfilesTest, KeepsTheListForTenMinutesEvenWhenEmpty) {
    EXPECT_TRUE(profiles.profiles().empty());  // no browser yet
    put(QStringLiteral("Local State"), R"({"profile":{"info_cache":{"Default":{}}}})");
    clock.advance(599);
    EXPECT_TRUE(profiles.profiles().empty());
    clock.advance(1);
    EXPECT_EQ(directories(), QStringList{QStringLiteral("Default")});
    files.remove(folder + QStringLiteral("/Local State"));
    EXPECT_EQ(directories(), QStringList{QStringLiteral("Default")});
}

}  // namespace
