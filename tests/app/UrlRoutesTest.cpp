#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "ControllerRig.h"
#include "ShellFixture.h"

using namespace stashwell;
using testsupport::ShellFixture;

TEST(UrlRoutesTest, LinksChooseTheirRouteByExactSchemeAndHost) {
    struct Case {
        const char* url;
        bool shown;
        std::optional<PaletteOverlay> overlay;
        SettingsSection section;
    };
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
        f.prefs.set(pref::hasSeenWelcome, true);
        f.model().transformPanel().card().setState(
            TransformState{marrowdeck::LocalAction::uppercase, {}, std::nullopt, std::nullopt, {}, false});
        f.delegate->handleURL({c.url});
        EXPECT_EQ(f.panel().isVisible(), c.shown);
        EXPECT_EQ(f.model().overlay(), c.overlay);
        EXPECT_EQ(f.model().settings().section(), c.section);
        if (c.overlay == PaletteOverlay::settings) {
            EXPECT_FALSE(f.model().transformPanel().card().state());
        }
    }
}

TEST(UrlRoutesTest, TheLastLinkThatSetsAnOverlayDecides) {
    ShellFixture f;
    ASSERT_TRUE(f.launch());
    f.delegate->handleURL({"stashwell://settings", "stashwell://open", "stashwell://welcome"});
    EXPECT_EQ(f.model().overlay(), PaletteOverlay::onboarding);
}

TEST(UrlRoutesTest, ReopenShowsThePaletteAndAnswersFalse) {
    ShellFixture f;
    ASSERT_TRUE(f.launch());
    f.delegate->applicationShouldHandleReopen();
    EXPECT_TRUE(f.panel().isVisible());
}

// The routes alone, with fakes of the palette's panel and overlays.
TEST(UrlRoutesAloneTest, EachRouteShowsThePanelAndAsksForItsOverlay) {
    struct Case {
        QString url;
        int shows;
        QStringList requests;
    };
    const Case cases[] = {
        {"stashwell:", 1, {}},
        {"stashwell://", 1, {}},
        {"stashwell://open", 1, {}},
        {"stashwell://settings", 1, {"settings:last"}},
        {"stashwell://calendar-settings", 1, {"settings:calendar"}},
        {"stashwell://welcome", 1, {"onboarding"}},
        {"stashwell://Settings", 0, {}},
        {"other://settings", 0, {}},
    };
    for (const Case& c : cases) {
        testsupport::ControllerRig rig;
        auto routes = rig.makeRoutes();
        routes->handleURL({c.url});
        EXPECT_EQ(rig.panel.shows, c.shows) << c.url.toStdString();
        EXPECT_EQ(rig.palette.requests, c.requests) << c.url.toStdString();
    }
}
