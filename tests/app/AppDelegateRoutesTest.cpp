/*
 * Checks how the delegate answers requests from outside the palette: links, a reopen, and saving
 * text to a chosen file. A link is matched on scheme and host, shows the panel, and may set an
 * overlay and a settings section on the model, where the tests read the result. Saving asks the
 * dialog for a path and beeps only if the write fails.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "ShellFixture.h"

using namespace stashwell;
using testsupport::ShellFixture;

TEST(AppDelegateRoutesTest, LinksChooseTheirRouteByExactSchemeAndHost) {
    struct Case {
        const char* url;
        bool shown;
        std::optional<PaletteOverlay> overlay;
        SettingsSection section;
    };
    // Matching is case-sensitive, so STASHWELL and Settings are refused. Whatever follows the host
    // is ignored: open/some/path?x=1#f does the same as open.
    const Case cases[] = {
        {"stashwell:", true, std::nullopt, SettingsSection::general},
        {"stashwell://", true, std::nullopt, SettingsSection::general},
        {"stashwell://open", true, std::nullopt, SettingsSection::general},
        {"stashwell://open/some/path?x=1#f", true, std::nullopt, SettingsSection::general},
        {"stashwell://settings", true, PaletteOverlay::settings, SettingsSection::general},
        {"stashwell://calendar-settings", true, PaletteOverlay::settings, SettingsSection::calendar},
        {"stashwell://welcome", true, PaletteOverlay::onboarding, SettingsSection::general},
        {"STASHWELL://open", false, std::nullopt, SettingsSection::general},
        {"stashwell://Settings", false, std::nullopt, SettingsSection::general},
        {"stashwell://other", false, std::nullopt, SettingsSection::general},
        {"https://open", false, std::nullopt, SettingsSection::general},
        {"open", false, std::nullopt, SettingsSection::general},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        ShellFixture f;
        ASSERT_TRUE(f.launch());
        // With the welcome marked as seen, an onboarding overlay in the result comes from the
        // link.
        f.prefs.set(pref::hasSeenWelcome, true);
        // Set beforehand so that the settings links can be seen to clear it.
        f.model().hasTransform = true;
        f.delegate->handleURL({c.url});
        EXPECT_EQ(f.panel().isVisible(), c.shown);
        EXPECT_EQ(f.model().overlay(), c.overlay);
        EXPECT_EQ(f.model().settingsSection, c.section);
        if (c.overlay == PaletteOverlay::settings) EXPECT_FALSE(f.model().hasTransform);
    }
}

TEST(AppDelegateRoutesTest, TheLastLinkThatSetsAnOverlayDecides) {
    ShellFixture f;
    ASSERT_TRUE(f.launch());
    // The open link sets no overlay of its own, so the choice is between settings and welcome, and
    // the later one wins.
    f.delegate->handleURL({"stashwell://settings", "stashwell://open", "stashwell://welcome"});
    EXPECT_EQ(f.model().overlay(), PaletteOverlay::onboarding);
}

TEST(AppDelegateRoutesTest, ReopenShowsThePaletteAndAnswersFalse) {
    ShellFixture f;
    ASSERT_TRUE(f.launch());
    EXPECT_FALSE(f.delegate->applicationShouldHandleReopen());
    EXPECT_TRUE(f.panel().isVisible());
}

TEST(AppDelegateRoutesTest, SavingTextWritesTheChosenFileOrBeeps) {
    ShellFixture f;
    ASSERT_TRUE(f.launch());
    // An empty answer means the user cancelled the dialog, which is not a failure and must not
    // beep.
    f.fake.dialogs->saveAnswer.reset();
    f.delegate->saveTextToFile("a,b\n", "contacts.csv");
    EXPECT_EQ(f.fake.application->beepCount, 0);
    ASSERT_EQ(f.fake.dialogs->saveRequests.size(), 1u);
    EXPECT_EQ(f.fake.dialogs->saveRequests[0].suggestedName, "contacts.csv");
    // The type offered comes from the suggested name: contacts.csv gives csv.
    EXPECT_EQ(f.fake.dialogs->saveRequests[0].typeSuffixes, QStringList{"csv"});

    f.fake.dialogs->saveAnswer = f.tmp.path() + "/out.csv";
    f.delegate->saveTextToFile("a,b\n", "contacts.csv");
    QFile written(f.tmp.path() + "/out.csv");
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), "a,b\n");

    // The parent folder does not exist, so the write fails. A total of 1 also shows that the
    // successful save before it made no beep.
    f.fake.dialogs->saveAnswer = f.tmp.path() + "/missing/folder/out.csv";
    f.delegate->saveTextToFile("x", "x.csv");
    EXPECT_EQ(f.fake.application->beepCount, 1);
}
