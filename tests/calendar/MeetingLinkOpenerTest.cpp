#include <gtest/gtest.h>

#include "calendar/ChromeProfiles.h"
#include "calendar/MeetingLinkOpener.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeDesktopApps.h"
#include "platform/fake/FakeFileSystem.h"
#include "platform/fake/FakeWorkspace.h"
#include "support/qt/LogCapture.h"

using namespace stashwell;
using Provider = MeetingLink::Provider;

namespace {

const QString chromeFolder = QStringLiteral("/home/u/.config/google-chrome");

class MeetingLinkOpenerTest : public ::testing::Test {
protected:
    MeetingLinkOpenerTest() {
        FakeFileSystem::File localState;
        localState.content =
            R"({"profile":{"info_cache":{"Profile 3":{"name":"Work","user_name":"Ann@Work.com"}}}})";
        files.put(chromeFolder + QStringLiteral("/Local State"), localState);
    }

    MeetingLinkOpener opener() {
        return MeetingLinkOpener(workspace, apps, {{{QStringLiteral("google-chrome")}, &profiles}});
    }
    QStringList opened() const {
        QStringList texts;
        for (const QUrl& url : workspace.opened) texts.append(url.toString(QUrl::FullyEncoded));
        return texts;
    }

    FakeWorkspace workspace;
    FakeDesktopApps apps;
    FakeFileSystem files;
    FakeClock clock;
    ChromeProfiles profiles{files, clock, chromeFolder};
};

TEST_F(MeetingLinkOpenerTest, OpensNothingButAllowedHttpsLinksOfTheirProvider) {
    const MeetingLink refused[] = {
        {QUrl(QStringLiteral("file:///etc/passwd")), Provider::other},
        {QUrl(QStringLiteral("file:///etc/passwd")), Provider::zoom},
        {QUrl(QStringLiteral("smb://host/share")), Provider::webex},
        {QUrl(QStringLiteral("http://zoom.us/j/1")), Provider::zoom},
        {QUrl(QStringLiteral("https://zoom.us:444/j/1")), Provider::zoom},
        {QUrl(QStringLiteral("https://example.com/call")), Provider::other},
        {QUrl(QStringLiteral("https://zoom.us/j/1")), Provider::teams},
    };
    for (const MeetingLink& link : refused) {
        SCOPED_TRACE(link.url.toString().toStdString());
        EXPECT_FALSE(opener().open(link, QStringLiteral("ann@work.com"), true).ok());
    }
    EXPECT_TRUE(workspace.opened.isEmpty());
    EXPECT_TRUE(apps.started.isEmpty());

    EXPECT_FALSE(
        opener().openGoogleLink(QUrl(QStringLiteral("https://teams.live.com/meet/1")), {}, false).ok());
    EXPECT_FALSE(opener().openGoogleLink(QUrl(QStringLiteral("file:///tmp/x")), {}, false).ok());
    EXPECT_TRUE(workspace.opened.isEmpty());
}

TEST_F(MeetingLinkOpenerTest, ZoomAndTeamsOpenTheirApplicationOnlyWhenOneHandlesTheLink) {
    const struct {
        const char* name;
        const char* url;
        Provider provider;
        bool handlerInstalled;
        const char* opened;
    } cases[] = {
        {"zoom app", "https://zoom.us/j/12?pwd=p", Provider::zoom, true,
         "zoommtg://zoom.us/join?action=join&confno=12&pwd=p"},
        {"zoom without app", "https://zoom.us/j/12?pwd=p", Provider::zoom, false,
         "https://zoom.us/j/12?pwd=p"},
        {"zoom personal link", "https://zoom.us/my/ann", Provider::zoom, true, "https://zoom.us/my/ann"},
        {"teams app", "https://teams.live.com/meet/77?p=1", Provider::teams, true, "msteams:/meet/77?p=1"},
        {"teams other path", "https://teams.live.com/x/77", Provider::teams, true,
         "https://teams.live.com/x/77"},
        {"webex", "https://acme.webex.com/meet/ann", Provider::webex, true,
         "https://acme.webex.com/meet/ann"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        workspace.opened.clear();
        apps.handledSchemes.clear();
        if (c.handlerInstalled) apps.handledSchemes = {QStringLiteral("zoommtg"), QStringLiteral("msteams")};
        ASSERT_TRUE(opener().open({QUrl(QString::fromUtf8(c.url)), c.provider}, {}, false).ok());
        EXPECT_EQ(opened(), QStringList{QString::fromUtf8(c.opened)});
    }
}

TEST_F(MeetingLinkOpenerTest, GoogleLinksOpenInTheSignedInProfileWithAnArgumentList) {
    apps.programs.insert(QStringLiteral("google-chrome"), QStringLiteral("/usr/bin/google-chrome"));
    testsupport::LogCapture log;
    ASSERT_TRUE(opener()
                    .open({QUrl(QStringLiteral("https://meet.google.com/abc-defg-hij")), Provider::meet},
                          QStringLiteral("ANN@work.com"), true)
                    .ok());
    ASSERT_EQ(apps.started.size(), 1);
    EXPECT_EQ(apps.started[0].program, QStringLiteral("/usr/bin/google-chrome"));
    EXPECT_EQ(apps.started[0].arguments,
              (QStringList{QStringLiteral("--profile-directory=Profile 3"), QStringLiteral("--"),
                           QStringLiteral("https://meet.google.com/abc-defg-hij?authuser=ANN@work.com")}));
    EXPECT_TRUE(workspace.opened.isEmpty());
    EXPECT_EQ(log.lines(),
              QStringList{QStringLiteral("[calendar] opened Google link in a matching Chrome profile")});
}

TEST_F(MeetingLinkOpenerTest, GoogleLinksFallBackToTheDefaultBrowser) {
    const QString page = QStringLiteral("https://calendar.google.com/calendar/event?eid=1");
    const QString expected = page + QStringLiteral("&authuser=ann@work.com");
    const struct {
        const char* name;
        bool flag;
        bool installed;
        const char* account;
        bool startFails;
    } cases[] = {
        {"flag off", false, true, "ann@work.com", false},
        {"browser missing", true, false, "ann@work.com", false},
        {"no matching profile", true, true, "bob@home.com", false},
        {"start fails", true, true, "ann@work.com", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        workspace.opened.clear();
        apps.programs.clear();
        if (c.installed)
            apps.programs.insert(QStringLiteral("google-chrome"), QStringLiteral("/usr/bin/google-chrome"));
        apps.startSucceeds = !c.startFails;
        testsupport::LogCapture log;
        ASSERT_TRUE(opener().openGoogleLink(QUrl(page), QString::fromUtf8(c.account), c.flag).ok());
        ASSERT_EQ(workspace.opened.size(), 1);
        if (QString::fromUtf8(c.account) == QLatin1String("ann@work.com")) {
            EXPECT_EQ(opened()[0], expected);
        }
        if (c.startFails) {
            EXPECT_EQ(
                log.lines(),
                QStringList{QStringLiteral("[calendar] warning: couldn't launch Chrome: no such file")});
        }
    }
}

}  // namespace
