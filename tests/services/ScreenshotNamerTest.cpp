/*
 * Checks how a screenshot gets its name from the app and window title in front, first the
 * formatting alone and then the choice of window. A snapshot taken at the shortcut remembers the
 * app, its title follows on a later turn of the main loop, and name() uses the snapshot up.
 * Without a fresh snapshot the app in front now is used, unless it is a screenshot tool.
 */
#include "services/ScreenshotNamer.h"

#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeWorkspace.h"

#include <gtest/gtest.h>

namespace stashwell {
namespace {

const QDateTime date(QDate(2026, 3, 2), QTime(9, 41));
const QLocale english(QLocale::English, QLocale::UnitedKingdom);

// Built with the same locale calls, so the expected names do not depend on how Qt writes the date
// and time.
QString stamp() {
    return english.toString(date.date(), "d MMM") + " " + english.toString(date.time(), QLocale::ShortFormat);
}

// A trailing app name is cut from the title only if it matches whole, so "Mozilla Firefox" stays
// for the app "Firefox". A title that is just the app name, in any case, is dropped. The limit is
// 70 visible characters: 71 become 69 and an ellipsis. Emoji and letters with a combining accent
// count as one, though each takes two UTF-16 units.
TEST(ScreenshotNamerFormatTest, CutsAndCleansTheTitle) {
    const QString dash = QStringLiteral(" \u2013 ");
    struct Case {
        QString app;
        std::optional<QString> title;
        QString expected;
    } cases[] = {
        {"Firefox", QStringLiteral("Weather Report \u2013 Firefox"),
         "Firefox" + dash + "Weather Report" + dash},
        {"Firefox", QStringLiteral("Weather Report - Mozilla Firefox"),
         "Firefox" + dash + "Weather Report - Mozilla Firefox" + dash},
        {"Files", QStringLiteral("files"), "Files" + dash},
        {"Files", QStringLiteral("Files - files"), "Files" + dash},
        {"Term", QStringLiteral("a\tb\n  c"), "Term" + dash + "a b c" + dash},
        {"Term", QString(71, 'x'), "Term" + dash + QString(69, 'x') + QChar(0x2026) + dash},
        {"Term", QString(70, 'x'), "Term" + dash + QString(70, 'x') + dash},
        {"Term", QStringLiteral("\U0001F600").repeated(71),
         "Term" + dash + QStringLiteral("\U0001F600").repeated(69) + QChar(0x2026) + dash},
        {"Term", QStringLiteral("e\u0301").repeated(70),
         "Term" + dash + QStringLiteral("e\u0301").repeated(70) + dash},
        {"Term", std::nullopt, "Term" + dash},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScreenshotNamer::format(c.app, c.title, date, english), c.expected + stamp())
            << c.expected.toStdString();
}

class ScreenshotNamerTest : public ::testing::Test {
protected:
    void front(const QString& id, const QString& name, const QString& title) {
        workspace.front = RunningApplication{1, id, name, id, 5};
        workspace.frontTitle = title;
    }
    FakeWorkspace workspace;
    FakeClock clock;
    // The last argument is the app's own id, by which its own window is recognised.
    ScreenshotNamer namer{workspace, clock, QStringLiteral("stashwell")};
    // The title is read on a later turn of the main loop.
    void runLater() { clock.advance(0); }
};

TEST_F(ScreenshotNamerTest, UsesTheSnapshotTakenAtTheShortcut) {
    front("firefox", "Firefox", "Docs");
    namer.snapshot();
    // Lets the title be read while Firefox is still in front.
    runLater();
    front("org.gnome.Screenshot", "Screenshot", "Screenshot");
    const auto name = namer.name(date);
    ASSERT_TRUE(name.has_value());
    EXPECT_TRUE(name->startsWith(QStringLiteral("Firefox \u2013 Docs \u2013 ")));
    // The snapshot is used once; the screenshot tool in front gives no name.
    EXPECT_FALSE(namer.name(date).has_value());
}

TEST_F(ScreenshotNamerTest, AnOldSnapshotGivesWayToTheAppInFrontNow) {
    front("firefox", "Firefox", "Docs");
    namer.snapshot();
    // An age of exactly the lifetime is already too old. The app in front has an empty name, for
    // which "App" stands in.
    clock.advance(ScreenshotNamer::snapshotLifetime);
    runLater();
    front("org.gnome.Terminal", "", "bash");
    EXPECT_TRUE(namer.name(date)->startsWith(QStringLiteral("App \u2013 bash \u2013 ")));
}

TEST_F(ScreenshotNamerTest, OwnWindowAndToolsTakeNoSnapshot) {
    front("firefox", "Firefox", "Docs");
    namer.snapshot();
    front("stashwell", "Stashwell", "Palette");
    namer.snapshot();  // keeps the older one
    runLater();
    // Only the app is compared, since the palette's title was in front when the title was read.
    EXPECT_TRUE(namer.name(date)->startsWith(QStringLiteral("Firefox \u2013 ")));
    // The snapshot is used up and no app is in front, so there is nothing to name the shot after.
    workspace.front.reset();
    EXPECT_FALSE(namer.name(date).has_value());
}

TEST_F(ScreenshotNamerTest, ATitleArrivingForAnOlderSnapshotIsDropped) {
    front("firefox", "Firefox", "Old");
    namer.snapshot();
    clock.advance(1);
    front("code", "Code", "New");
    namer.snapshot();
    runLater();  // both reads answer "New"; only the latest snapshot takes it
    EXPECT_TRUE(namer.name(date)->startsWith(QStringLiteral("Code \u2013 New \u2013 ")));
}

}  // namespace
}  // namespace stashwell
