#include <gtest/gtest.h>

#include "support/qt/PaletteFixture.h"

using namespace palettetest;

TEST(PaletteModelTest, StoreChangesWhileShownMakeOneReloadThatKeepsTheSelection) {
    PaletteFixture f;
    f.addText("one", 30);
    const auto second = f.addText("two", 20);
    f.addText("three", 10);
    f.show();
    f.model().select(PaletteRow::itemID(second.id));
    const int before = f.model().reloadCount();
    for (int i = 0; i < 10; ++i) f.addText("new " + std::to_string(i));
    f.settle();
    EXPECT_EQ(f.model().reloadCount(), before + 1);
    EXPECT_EQ(f.model().rows().size(), 13);
    EXPECT_EQ(f.model().selectedID(), PaletteRow::itemID(second.id));
    EXPECT_EQ(f.model().totalCount(), 13);
}

TEST(PaletteModelTest, StoreChangesWhileHiddenWaitForTheNextShow) {
    PaletteFixture f;
    const int before = f.model().reloadCount();
    f.addText("one");
    f.settle();
    EXPECT_EQ(f.model().reloadCount(), before);
    EXPECT_TRUE(f.model().rows().isEmpty());
    f.show();
    EXPECT_EQ(f.model().rows().size(), 1);
    EXPECT_EQ(f.model().totalCount(), 1);
}

TEST(PaletteModelTest, ANewToastRestartsTheTime) {
    PaletteFixture f;
    f.model().showToast("first");
    f.settle(1);
    f.model().showToast("second");
    f.settle(1.5);
    EXPECT_EQ(f.model().toast(), QString("second"));
    f.settle(0.1);
    EXPECT_EQ(f.model().toast(), std::nullopt);
}

TEST(PaletteModelTest, QueryAndScopeReloadOnlyWhenTheyChange) {
    PaletteFixture f;
    f.addText("alpha", 20);
    f.addText("beta", 10);
    f.show();
    int reloads = f.model().reloadCount();
    f.model().setQuery("alp");
    EXPECT_EQ(f.model().reloadCount(), ++reloads);
    f.model().setQuery("alp");
    EXPECT_EQ(f.model().reloadCount(), reloads);

    const auto folder = f.addFolder("Work");
    f.model().setScope(PaletteScope::folders);
    reloads = f.model().reloadCount();
    f.model().enterFolder(folder);
    f.model().setScope(PaletteScope::folders);  // the same scope keeps the folder open
    EXPECT_TRUE(f.model().openFolder());
    f.model().setQuery("");
    f.model().setScope(PaletteScope::all);
    EXPECT_FALSE(f.model().openFolder());
    EXPECT_EQ(f.model().selectedID(), f.model().rows().first().id());
}

TEST(PaletteModelTest, ShowingBatchesItsResetsIntoOneReload) {
    PaletteFixture f;
    f.addText("alpha");
    f.model().setScope(PaletteScope::text);
    f.model().setQuery("alp");
    const int before = f.model().reloadCount();
    f.show();
    EXPECT_EQ(f.model().reloadCount(), before + 1);
    EXPECT_EQ(f.model().scope(), PaletteScope::all);
    EXPECT_EQ(f.model().query(), "");
}

TEST(PaletteModelTest, PickerAndActionQueriesPutTheirIndexBack) {
    PaletteFixture f;
    f.model().setFolderQuery("x");
    f.model().setFolderIndex(3);
    f.model().setFolderQuery("x");
    EXPECT_EQ(f.model().folderIndex(), 0);
    f.model().setActionIndex(2);
    f.model().setActionQuery("");
    EXPECT_EQ(f.model().actionIndex(), 0);
}

TEST(PaletteModelTest, ItemInfoFollowsAnEditedText) {
    PaletteFixture f;
    const auto item = f.addText("plain words");
    f.show();
    EXPECT_EQ(f.model().itemInfo(item).label, "Text");
    EXPECT_EQ(f.model().itemInfo(item).words, 2);
    const auto edited = f.history().editText(item.id, "const x = 1; return { x };");
    ASSERT_TRUE(edited);
    EXPECT_EQ(edited->id, item.id);
    EXPECT_EQ(f.model().itemInfo(*edited).label, "Code");
    EXPECT_EQ(f.model().itemInfo(*edited).words, 8);
}

TEST(PaletteModelTest, ScreenshotSetUpIsNeededUntilDoneOrDismissed) {
    const struct {
        bool dismissed, importOn, trashOn, thumbnailOn, needed;
    } cases[] = {
        {true, false, false, true, false}, {false, true, true, false, false},
        {false, false, true, false, true}, {false, true, false, false, true},
        {false, true, true, true, true},
    };
    for (const auto& c : cases) {
        PaletteFixture f;
        f.prefs.set(pref::screenshotSetupDismissed, c.dismissed);
        f.prefs.set(pref::screenshotImportEnabled, c.importOn);
        f.prefs.set(pref::trashScreenshotsAfterImport, c.trashOn);
        f.model().setScreenshotThumbnailOn(c.thumbnailOn);
        EXPECT_EQ(f.model().needsScreenshotSetup(), c.needed);
    }
}

TEST(PaletteModelTest, PresentationIsTimedForTheUsageCounts) {
    PaletteFixture f;
    f.model().setPresented(true);
    f.settle(12.4);
    f.model().setPresented(false);
    EXPECT_EQ(f.telemetry.counts.value("panelSeconds"), 12);
    f.model().setPresented(false);  // no show remembered: nothing counted
    EXPECT_EQ(f.telemetry.counts.value("panelSeconds"), 12);
}

TEST(PaletteModelTest, FoldersForThePicker) {
    PaletteFixture f;
    f.addFolder("Work");
    f.addFolder("Homework");
    f.addFolder("Taxes");
    f.show();
    f.model().setFolderQuery(" WORK ");
    ASSERT_EQ(f.model().filteredFolders().size(), 2u);
    EXPECT_FALSE(f.model().canCreateFolder());
    f.model().setFolderQuery("receipts");
    EXPECT_TRUE(f.model().filteredFolders().empty());
    EXPECT_TRUE(f.model().canCreateFolder());
    f.model().setFolderQuery("   ");
    EXPECT_FALSE(f.model().canCreateFolder());
    EXPECT_EQ(f.model().filteredFolders().size(), 3u);
}
