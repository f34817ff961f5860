#include <gtest/gtest.h>

#include "markup/MarkupEditor.h"
#include "support/qt/PaletteFixture.h"

using namespace palettetest;

TEST(PaletteModelSelectionTest, TheDetailFollowsARepeatingKeyOnlyWhenItPauses) {
    PaletteFixture f;
    for (int i = 0; i < 5; ++i) f.addText("item " + std::to_string(i), 5 - i);
    f.show();
    const QStringList ids = f.rowIDs();
    f.press("down");  // a single press moves both at once
    EXPECT_EQ(f.model().search().selectedID(), ids[1]);
    EXPECT_EQ(f.model().search().detailID(), ids[1]);
    f.press("repeat+down");
    f.settle(0.05);
    f.press("repeat+down");
    EXPECT_EQ(f.model().search().selectedID(), ids[3]);
    EXPECT_EQ(f.model().search().detailID(), ids[1]);
    f.settle(0.08);
    EXPECT_EQ(f.model().search().detailID(), ids[1]);
    f.settle(0.01);
    EXPECT_EQ(f.model().search().detailID(), ids[3]);
}

TEST(PaletteModelSelectionTest, MovingStopsAtBothEnds) {
    PaletteFixture f;
    for (int i = 0; i < 3; ++i) f.addText("item " + std::to_string(i), 3 - i);
    f.show();
    const QStringList ids = f.rowIDs();
    f.model().search().moveSelection(-1);
    EXPECT_EQ(f.model().search().selectedID(), ids[0]);
    f.model().search().moveSelection(10);
    EXPECT_EQ(f.model().search().selectedID(), ids[2]);
    f.model().search().moveSelection(1);
    EXPECT_EQ(f.model().search().selectedID(), ids[2]);
}

TEST(PaletteModelSelectionTest, ScopesCycleBothWaysAroundTheEnds) {
    PaletteFixture f;
    f.model().search().setScope(PaletteScope::calendar);
    f.model().search().cycleScope(true);
    EXPECT_EQ(f.model().search().scope(), PaletteScope::all);
    f.model().search().cycleScope(false);
    EXPECT_EQ(f.model().search().scope(), PaletteScope::calendar);
    f.model().search().cycleScope(false);
    EXPECT_EQ(f.model().search().scope(), PaletteScope::folders);
}

TEST(PaletteModelSelectionTest, QuickPasteOnlyPastesHistoryItems) {
    PaletteFixture f;
    const auto item = f.addText("hello");
    const auto folder = f.addFolder("Work");
    f.show();
    f.model().pasteRow(9);
    f.model().pasteRow(0);
    ASSERT_EQ(f.commandNames(), QStringList({"paste"}));
    EXPECT_EQ(std::get<command::Paste>(f.commands[0]).item.id, item.id);
    f.model().search().setScope(PaletteScope::folders);
    f.model().pasteRow(0);
    EXPECT_EQ(f.commands.size(), 1u);
    EXPECT_EQ(f.rowIDs(), QStringList({PaletteRow::folderID(folder.id)}));
}

TEST(PaletteModelSelectionTest, PastingAFolderRowOpensItAndASavedRowPastesItsValue) {
    PaletteFixture f;
    const auto folder = f.addFolder("Work");
    const auto filed = f.addText("filed");
    f.history().setFolder(filed.id, folder.id);
    f.show();
    f.model().search().setScope(PaletteScope::folders);
    f.model().search().setQuery("wor");
    f.model().pasteSelected();
    ASSERT_TRUE(f.model().search().openFolder());
    EXPECT_EQ(f.model().search().query(), "");
    EXPECT_EQ(f.model().search().selectedID(), PaletteRow::itemID(filed.id));

    f.addSaved(marrowdeck::SavedKind::email, "ann@example.org");
    f.model().search().setScope(PaletteScope::saved);
    f.model().pasteSelected();
    ASSERT_EQ(f.commandNames(), QStringList({"pasteText"}));
    const auto& paste = std::get<command::PasteText>(f.commands[0]);
    EXPECT_EQ(paste.text, "ann@example.org");
    EXPECT_FALSE(paste.concealed);
}

TEST(PaletteModelSelectionTest, DeletingARowSelectsItsNeighbour) {
    PaletteFixture f;
    f.addText("a", 30);
    f.addText("b", 20);
    f.addText("c", 10);
    f.show();
    const QStringList ids = f.rowIDs();
    f.model().search().select(ids[2]);
    f.model().historyEdits().confirmDeleteSelected();
    ASSERT_EQ(f.model().overlay(), PaletteOverlay::confirm);
    EXPECT_EQ(f.model().overlay()->confirmRequest()->title, "Delete this item?");
    EXPECT_EQ(f.model().overlay()->confirmRequest()->message, "It will be removed from your history.");
    f.press("return");
    EXPECT_EQ(f.rowIDs(), ids.mid(0, 2));
    EXPECT_EQ(f.model().search().selectedID(), ids[1]);
    EXPECT_EQ(f.model().status().toast(), QString("Deleted"));
    f.settle();
    EXPECT_EQ(f.model().search().totalCount(), 2);

    PaletteFixture g;
    g.addText("only");
    g.show();
    g.model().historyEdits().confirmDeleteSelected();
    g.press("return");
    EXPECT_TRUE(g.model().search().rows().isEmpty());
    EXPECT_FALSE(g.model().search().selectedID());
}

TEST(PaletteModelSelectionTest, DeletingAnImageRemovesItsFiles) {
    PaletteFixture f;
    const auto image = f.addImage("img");
    f.show();
    f.model().historyEdits().confirmDeleteSelected();
    EXPECT_EQ(f.model().overlay()->confirmRequest()->message,
              "The image file is removed from Stashwell's storage.");
    f.press("return");
    EXPECT_FALSE(QFile::exists(f.images->pathOf("img.png")));
}

// Every write that fails says so instead of showing its success toast, and
// changes nothing else.
TEST(PaletteModelSelectionTest, FailedWritesAreReportedAsFailures) {
    struct Case {
        const char* name;
        std::string table, operation;
        std::function<void(PaletteFixture&)> act;
        QString toast;
    };
    const Case cases[] = {
        {"delete", "item", "DELETE",
         [](PaletteFixture& f) {
             f.model().historyEdits().confirmDeleteSelected();
             f.press("return");
         },
         "Couldn't delete this item"},
        {"clear", "item", "DELETE",
         [](PaletteFixture& f) {
             f.model().historyEdits().confirmClearHistory();
             f.press("return");
         },
         "Couldn't clear the history"},
        {"pin", "item", "UPDATE", [](PaletteFixture& f) { f.model().historyEdits().togglePinSelected(); },
         "Couldn't pin this item"},
        {"rename", "item", "UPDATE",
         [](PaletteFixture& f) {
             f.model().historyEdits().beginRenameItem(*f.model().search().selectedItem());
             f.model().historyEdits().renameDraft().setText("New name");
             f.press("return");
         },
         "Couldn't rename this item"},
        {"rename folder", "folder", "UPDATE",
         [](PaletteFixture& f) {
             f.model().historyEdits().beginRenameFolder(f.model().search().folders().front().folder);
             f.model().historyEdits().renameDraft().setText("New name");
             f.press("return");
         },
         "Couldn't rename the folder"},
        {"delete folder", "folder", "DELETE",
         [](PaletteFixture& f) {
             f.model().historyEdits().confirmDeleteFolder(f.model().search().folders().front().folder);
             f.press("return");
         },
         "Couldn't delete the folder"},
        {"save to folder", "item", "UPDATE",
         [](PaletteFixture& f) {
             f.model().savePicker().openForSelection();
             f.model().savePicker().filter().setQuery("Work");
             f.press("return");
         },
         "Couldn't save to Work"},
        {"save as a kind", "saved_item", "INSERT",
         [](PaletteFixture& f) {
             f.model().savePicker().openForSelection();
             f.model().savePicker().filter().setQuery("snippets");
             f.press("return");
         },
         "Couldn't save to Snippets"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PaletteFixture f;
        const auto item = f.addText("some text");
        f.addFolder("Work");
        f.show();
        f.failWrites(c.table, c.operation);
        c.act(f);
        f.settle();
        EXPECT_EQ(f.model().status().toast(), c.toast);
        EXPECT_EQ(f.log.lines().filter("[palette] warning: can't").size(), 1);
        EXPECT_EQ(f.history().item(item.id), item);
        EXPECT_EQ(f.history().folderSummaries().front().folder.name, "Work");
    }
}

TEST(PaletteModelSelectionTest, PinningAndFolders) {
    PaletteFixture f;
    const auto item = f.addText("keep me");
    const auto folder = f.addFolder("Work");
    f.show();
    f.model().historyEdits().togglePinSelected();
    EXPECT_EQ(f.model().status().toast(), QString("Pinned to Saved"));
    f.settle();
    f.model().historyEdits().togglePinSelected();
    EXPECT_EQ(f.model().status().toast(), QString("Unpinned"));
    EXPECT_FALSE(f.history().item(item.id)->isPinned);

    f.model().historyEdits().removeFromFolder();  // not in a folder: nothing
    EXPECT_EQ(f.model().status().toast(), QString("Unpinned"));
    f.history().setFolder(item.id, folder.id);
    f.settle();
    f.model().historyEdits().removeFromFolder();
    EXPECT_EQ(f.model().status().toast(), QString("Removed from folder"));
    EXPECT_FALSE(f.history().item(item.id)->folderID);

    f.model().historyEdits().confirmDeleteFolder(folder);
    EXPECT_EQ(f.model().overlay()->confirmRequest()->title, "Delete folder “Work”?");
    f.press("escape");
    EXPECT_FALSE(f.model().overlay());
    EXPECT_EQ(f.history().folderSummaries().size(), 1u);
}

TEST(PaletteModelSelectionTest, SavingASavedRowSaysItIsSaved) {
    PaletteFixture f;
    f.addSaved(marrowdeck::SavedKind::snippet, "snip");
    f.show();
    f.model().search().setScope(PaletteScope::saved);
    f.model().savePicker().openForSelection();
    EXPECT_FALSE(f.model().overlay());
    EXPECT_EQ(f.model().status().toast(), QString("Already saved"));
}

TEST(PaletteModelSelectionTest, Renaming) {
    PaletteFixture f;
    const auto item = f.addText("text");
    const auto folder = f.addFolder("Work");
    f.show();
    const qint64 focus = f.model().searchFocusToken();
    f.model().historyEdits().beginRenameItem(item);
    EXPECT_EQ(f.model().historyEdits().renameDraft().text(), "");
    f.model().historyEdits().renameDraft().setText("  Report  ");
    f.model().historyEdits().commitRename();
    EXPECT_EQ(f.history().item(item.id)->originalFileName, "Report");
    EXPECT_EQ(f.model().status().toast(), QString("Renamed"));
    EXPECT_EQ(f.model().searchFocusToken(), focus + 1);

    f.model().historyEdits().beginRenameItem(*f.history().item(item.id));
    EXPECT_EQ(f.model().historyEdits().renameDraft().text(), "Report");
    f.model().historyEdits().renameDraft().setText("   ");
    f.model().historyEdits().commitRename();
    EXPECT_FALSE(f.history().item(item.id)->originalFileName);
    EXPECT_EQ(f.model().status().toast(), QString("Name removed"));

    f.model().status().showToast("before");
    f.model().historyEdits().beginRenameFolder(folder);
    EXPECT_EQ(f.model().historyEdits().renameDraft().text(), "Work");
    f.model().historyEdits().renameDraft().setText("  ");
    f.model().historyEdits().commitRename();
    EXPECT_FALSE(f.model().overlay());
    EXPECT_EQ(f.history().folderSummaries().front().folder.name, "Work");
    EXPECT_EQ(f.model().status().toast(), QString("before"));

    f.model().setOverlay(PaletteOverlay::settings);
    f.model().historyEdits().commitRename();  // another overlay: nothing
    EXPECT_EQ(f.model().overlay(), PaletteOverlay::settings);
}

TEST(PaletteModelSelectionTest, ShowingResetsThePaletteButKeepsAMarkupDocument) {
    PaletteFixture f;
    f.addText("a");
    const auto image = f.addImage("img");
    f.defaults.setValue(stored::pendingUpdateNotice.key, "2.1");
    f.model().setOverlay(PaletteOverlay::settings);
    f.calendar.setWeekOffset(3);
    f.show(RunningApplication{1, "org.gnome.TextEditor", "Text Editor", "x", 1});
    EXPECT_FALSE(f.model().overlay());
    EXPECT_EQ(f.model().status().targetAppName(), QString("Text Editor"));
    EXPECT_EQ(f.model().status().targetAppBundleID(), QString("org.gnome.TextEditor"));
    EXPECT_EQ(f.calendar.weekOffset(), 0);
    EXPECT_FALSE(f.defaults.hasStoredValue(stored::pendingUpdateNotice.key));
    f.settle(0.39);
    EXPECT_FALSE(f.model().status().toast());
    f.settle(0.01);
    EXPECT_EQ(f.model().status().toast(),
              QString("Stashwell updated to 2.1. See what's new in Settings → Guide."));

    f.model().markupSession().open(image);
    f.model().setPresented(false);
    f.show();
    EXPECT_EQ(f.model().overlay(), PaletteOverlay::markup);
    f.settle(2);
    f.show();
    f.settle(1);
    EXPECT_FALSE(f.model().status().toast());  // the notice is shown once
}

// A folder name loses white space and line breaks at both ends, as an item
// name does: a name of line breaks alone is no name, and a name with a line
// break after it is the name of the folder that already has it.
TEST(PaletteModelSelectionTest, FolderNamesAreTrimmedOfWhiteSpaceAndLineBreaks) {
    const struct {
        QString typed;
        std::string renamed;  // the folder "Work" renamed to the typed name
        QStringList created;  // the names the save picker offers to create
    } cases[] = {
        {"  Plans\n", "Plans", {"Plans"}},
        {"\r\n\tIdeas\u00a0\u2028", "Ideas", {"Ideas"}},
        {"\n", "Work", {}},
        {"\n\n  \t", "Work", {}},
        {"work\n", "work", {}},
        {"Two\nlines ", "Two\nlines", {"Two\nlines"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        PaletteFixture f;
        f.addText("text");
        const auto folder = f.addFolder("Work");
        f.show();
        f.model().savePicker().openForSelection();
        f.model().savePicker().filter().setQuery(c.typed);
        QStringList created;
        for (const SaveTarget& target : f.model().savePicker().targets())
            if (const auto* create = target.createFolder()) created.append(create->name);
        EXPECT_EQ(created, c.created);

        f.model().historyEdits().beginRenameFolder(folder);
        f.model().historyEdits().renameDraft().setText(c.typed);
        f.model().historyEdits().commitRename();
        EXPECT_FALSE(f.model().overlay());
        EXPECT_EQ(f.history().folderSummaries().front().folder.name, c.renamed);
    }
}
