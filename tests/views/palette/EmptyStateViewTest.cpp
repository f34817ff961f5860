/*
 * Checks what the palette shows in place of an empty list. The static content() turns the scope,
 * the query and the preferences into a symbol, texts and two button flags; a live EmptyStateView
 * shows that content and refreshes when the model or a preference changes. The buttons only ask
 * for something, and PaletteColumn::connectEmptyState passes the request to the model. A history
 * that cannot be read gets its own message, so that it is not taken for an empty one.
 */
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "MarrowdeckCore/Database/Connection.h"
#include "foundation/PreferenceKeys.h"
#include "platform/Symbols.h"
#include "support/qt/PaletteFixture.h"
#include "views/kit/Theme.h"
#include "views/list/EmptyStateView.h"
#include "views/panel/PaletteColumn.h"

namespace palettetest {
namespace {

using Content = EmptyStateView::Content;

// Shared by the scopes without a text of their own: all, text, reminders and calendar.
const QString startHint =
    "Text, links and images you copy appear here. Open Stashwell anytime by double-tapping Ctrl or holding "
    "Ctrl+V.";

TEST(EmptyStateViewTest, SaysWhyTheListIsEmptyAndHowToFillIt) {
    // In each expected content the first flag makes the icon yellow, and the last two show the
    // import button and the add button. A query takes precedence over the scope's own text and
    // hides both buttons, but the saved scope keeps its yellow icon even then. Spaces count as a
    // query and are quoted as typed.
    const struct {
        const char* name;
        PaletteScope scope;
        QString query;
        bool importOn;
        Content content;
    } cases[] = {
        {"three spaces",
         PaletteScope::all,
         "   ",
         false,
         {"magnifyingglass", false, "No matches", "Nothing matches “   ”.", false, false}},
        {"query in screenshots",
         PaletteScope::screenshots,
         "x",
         false,
         {"magnifyingglass", false, "No matches", "Nothing matches “x”.", false, false}},
        {"query in saved",
         PaletteScope::saved,
         "zz",
         false,
         {"magnifyingglass", true, "No matches", "Nothing matches “zz”.", false, false}},
        {"screenshots, import off",
         PaletteScope::screenshots,
         "",
         false,
         {"camera.viewfinder", false, "No screenshots yet",
          "Stashwell can import screenshots you take with Print Screen, Shift+Print Screen or Alt+Print "
          "Screen.",
          true, false}},
        {"screenshots, import on",
         PaletteScope::screenshots,
         "",
         true,
         {"camera.viewfinder", false, "No screenshots yet",
          "Take a screenshot with Print Screen and it shows up here.", false, false}},
        {"saved",
         PaletteScope::saved,
         "",
         false,
         {"star.fill", true, "Save what you paste often",
          "Emails, links, logins and snippets, one double-tap Ctrl away. Select anything in All and press "
          "Ctrl+S, or press Ctrl+N to add one. Items you pin with Ctrl+P show up here too. Passwords are "
          "kept in your keyring.",
          false, true}},
        {"images",
         PaletteScope::images,
         "",
         false,
         {"photo.on.rectangle", false, "No images yet",
          "Copy an image, or take a screenshot to the clipboard with Ctrl+Shift+Print Screen.", false,
          false}},
        {"folders",
         PaletteScope::folders,
         "",
         false,
         {"folder", false, "No folders yet", "Select any item and press Ctrl+S to create a folder.", false,
          false}},
        {"all",
         PaletteScope::all,
         "",
         false,
         {"doc.on.clipboard", false, "Copy something to get started", startHint, false, false}},
        {"text",
         PaletteScope::text,
         "",
         false,
         {"doc.on.clipboard", false, "Copy something to get started", startHint, false, false}},
        {"reminders",
         PaletteScope::reminders,
         "",
         false,
         {"doc.on.clipboard", false, "Copy something to get started", startHint, false, false}},
        {"calendar",
         PaletteScope::calendar,
         "",
         false,
         {"doc.on.clipboard", false, "Copy something to get started", startHint, false, false}},
    };
    for (const auto& c : cases) {
        PaletteFixture f;
        f.prefs.set(pref::screenshotImportEnabled, c.importOn);
        f.model().search().setScope(c.scope);
        f.model().search().setQuery(c.query);
        EXPECT_EQ(EmptyStateView::content(f.model().search(), f.prefs), c.content) << c.name;
        // A symbol name is plain text, so a misspelt one would still compile. This checks that the
        // name in the table can be drawn.
        EXPECT_TRUE(symbols::exists(c.content.symbol)) << c.name;
    }
}

TEST(EmptyStateViewTest, AnOpenEmptyFolderKeepsTheFolderSymbol) {
    PaletteFixture f;
    const auto folder = f.addFolder("Work");
    f.model().search().setScope(PaletteScope::folders);
    // Opening the folder leaves the scope at folders. The texts must change from those for having
    // no folders to those for a folder without items.
    f.model().search().showFolder(folder);
    EmptyStateView view(f.model().search(), f.prefs);
    EXPECT_EQ(view.title().text(), "This folder is empty");
    EXPECT_EQ(view.hint().text(), "Select an item and press Ctrl+S to save it here.");
    EXPECT_EQ(EmptyStateView::content(f.model().search(), f.prefs).symbol, "folder");
}

TEST(EmptyStateViewTest, FollowsTheModelAndThePreferences) {
    PaletteFixture f;
    f.model().search().setScope(PaletteScope::screenshots);
    EmptyStateView view(f.model().search(), f.prefs);
    // Connects the view's buttons to the model. The static content and the refreshing need no such
    // call, as the other tests show.
    PaletteColumn::connectEmptyState(view, f.model());
    view.resize(430, 400);
    view.show();
    EXPECT_TRUE(view.importButton().isVisible());
    EXPECT_FALSE(view.addItemButton().isVisible());
    // Titles and hints can hold what the user typed, so both labels must take markup literally.
    EXPECT_EQ(view.title().textFormat(), Qt::PlainText);
    EXPECT_EQ(view.hint().textFormat(), Qt::PlainText);
    EXPECT_LE(view.hint().maximumWidth(), EmptyStateView::hintWidth);

    QTest::mouseClick(&view.importButton(), Qt::LeftButton);
    // The click leads only to a command. The fixture records it without carrying it out, so the
    // test sets the preference itself next.
    EXPECT_EQ(f.commandNames(), QStringList({"enableScreenshotImport"}));
    // The shell turns import on: the button goes and the hint changes.
    f.prefs.set(pref::screenshotImportEnabled, true);
    EXPECT_FALSE(view.importButton().isVisible());
    EXPECT_EQ(view.hint().text(), "Take a screenshot with Print Screen and it shows up here.");

    f.model().search().setScope(PaletteScope::saved);
    EXPECT_TRUE(view.addItemButton().isVisible());
    EXPECT_EQ(view.title().text(), "Save what you paste often");
    // An address on the clipboard decides the kind of the new draft: the card opens as an email,
    // with no choice made by the user.
    f.desktop.clipboard = "ann@example.org";
    QTest::mouseClick(&view.addItemButton(), Qt::LeftButton);
    ASSERT_TRUE(f.model().overlay());
    EXPECT_EQ(f.model().overlay()->kind(), PaletteOverlay::editSaved);
    ASSERT_TRUE(f.model().savedItems().card().draft());
    EXPECT_EQ(f.model().savedItems().card().draft()->kind, marrowdeck::SavedKind::email);

    // The tags must come out as typed in the hint, and a query hides the add button although the
    // scope is still saved.
    f.model().search().setQuery("<b>bold</b>");
    EXPECT_FALSE(view.addItemButton().isVisible());
    EXPECT_EQ(view.hint().text(), "Nothing matches “<b>bold</b>”.");
}

TEST(EmptyStateViewTest, TheIconIsYellowInTheSavedScopeOnly) {
    PaletteFixture f;
    f.model().search().setScope(PaletteScope::saved);
    EmptyStateView view(f.model().search(), f.prefs);
    // Looks for one pixel of exactly this colour. Only opaque pixels count, because the smoothed
    // edges of the icon are partly transparent and their colour may be rounded.
    const auto hasColour = [&](const QColor& colour) {
        const QImage image = view.icon().pixmap().toImage();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.alpha() == 255 && c.rgb() == colour.rgb()) return true;
            }
        return false;
    };
    EXPECT_TRUE(hasColour(Theme::light().yellow()));
    // The same view is used again, so this also shows that the icon is redrawn when the scope
    // changes.
    f.model().search().setScope(PaletteScope::images);
    EXPECT_FALSE(hasColour(Theme::light().yellow()));
}

}  // namespace
}  // namespace palettetest

namespace palettetest {
namespace {

TEST(EmptyStateViewTest, AnUnreadableHistoryIsSaidInsteadOfAnEmptyList) {
    PaletteFixture f;
    f.addText("a");
    f.show();
    EmptyStateView view(f.model().search(), f.prefs);
    // Renaming the table makes later queries on it fail, while the connection itself stays open.
    // The item was loaded before, so the history is known not to be empty.
    f.repository->database()->writer().write([](const marrowdeck::Connection& connection) {
        connection.execute("ALTER TABLE item RENAME TO item_gone");
    });
    // A new query makes the model read the table again, and so meet the failure.
    f.model().search().setQuery("a");
    EXPECT_EQ(view.title().text(), "Stashwell can't read its history.");
    EXPECT_EQ(view.hint().text(), "The reason is in the diagnostic log.");
    EXPECT_FALSE(view.addItemButton().isVisible());
}

}  // namespace
}  // namespace palettetest
