#include <gtest/gtest.h>

#include "support/qt/PaletteFixture.h"

using namespace palettetest;

TEST(PaletteModelTest, StoreChangesWhileShownMakeOneReloadThatKeepsTheSelection) {
    PaletteFixture f;
    f.addText("one", 30);
    const auto second = f.addText("two", 20);
    f.addText("three", 10);
    f.show();
    f.model().search().select(PaletteRow::itemID(second.id));
    const int before = f.model().search().reloadCount();
    for (int i = 0; i < 10; ++i) f.addText("new " + std::to_string(i));
    f.settle();
    EXPECT_EQ(f.model().search().reloadCount(), before + 1);
    EXPECT_EQ(f.model().search().rows().size(), 13);
    EXPECT_EQ(f.model().search().selectedID(), PaletteRow::itemID(second.id));
    f.settle();
    EXPECT_EQ(f.model().search().totalCount(), 13);
}

TEST(PaletteModelTest, StoreChangesWhileHiddenWaitForTheNextShow) {
    PaletteFixture f;
    const int before = f.model().search().reloadCount();
    f.addText("one");
    f.settle();
    EXPECT_EQ(f.model().search().reloadCount(), before);
    EXPECT_TRUE(f.model().search().rows().isEmpty());
    f.show();
    EXPECT_EQ(f.model().search().rows().size(), 1);
    f.settle();
    EXPECT_EQ(f.model().search().totalCount(), 1);
}

TEST(PaletteModelTest, ANewToastRestartsTheTime) {
    PaletteFixture f;
    f.model().status().showToast("first");
    f.settle(1);
    f.model().status().showToast("second");
    f.settle(1.5);
    EXPECT_EQ(f.model().status().toast(), QString("second"));
    f.settle(0.1);
    EXPECT_EQ(f.model().status().toast(), std::nullopt);
}

TEST(PaletteModelTest, QueryAndScopeReloadOnlyWhenTheyChange) {
    PaletteFixture f;
    f.addText("alpha", 20);
    f.addText("beta", 10);
    f.show();
    int reloads = f.model().search().reloadCount();
    f.model().search().setQuery("alp");
    EXPECT_EQ(f.model().search().reloadCount(), ++reloads);
    f.model().search().setQuery("alp");
    EXPECT_EQ(f.model().search().reloadCount(), reloads);

    const auto folder = f.addFolder("Work");
    f.model().search().setScope(PaletteScope::folders);
    reloads = f.model().search().reloadCount();
    f.model().search().showFolder(folder);
    f.model().search().setScope(PaletteScope::folders);  // the same scope keeps the folder open
    EXPECT_TRUE(f.model().search().openFolder());
    f.model().search().setQuery("");
    f.model().search().setScope(PaletteScope::all);
    EXPECT_FALSE(f.model().search().openFolder());
    EXPECT_EQ(f.model().search().selectedID(), f.model().search().rows().first().id());
}

TEST(PaletteModelTest, ShowingBatchesItsResetsIntoOneReload) {
    PaletteFixture f;
    f.addText("alpha");
    f.model().search().setScope(PaletteScope::text);
    f.model().search().setQuery("alp");
    const int before = f.model().search().reloadCount();
    f.show();
    EXPECT_EQ(f.model().search().reloadCount(), before + 1);
    EXPECT_EQ(f.model().search().scope(), PaletteScope::all);
    EXPECT_EQ(f.model().search().query(), "");
}

TEST(PaletteModelTest, PickerAndActionQueriesPutTheirIndexBack) {
    PaletteFixture f;
    f.model().savePicker().filter().setQuery("x");
    f.model().savePicker().filter().setIndex(3);
    f.model().savePicker().filter().setQuery("x");
    EXPECT_EQ(f.model().savePicker().filter().index(), 0);
    f.model().actionsCard().filter().setIndex(2);
    f.model().actionsCard().filter().setQuery("");
    EXPECT_EQ(f.model().actionsCard().filter().index(), 0);
}

TEST(PaletteModelTest, ItemInfoFollowsAnEditedText) {
    PaletteFixture f;
    const auto item = f.addText("plain words");
    f.show();
    EXPECT_EQ(f.model().search().itemInfo(item).label, "Text");
    EXPECT_EQ(f.model().search().itemInfo(item).words, 2);
    const auto edited = f.history().editText(item.id, "const x = 1; return { x };");
    ASSERT_TRUE(edited);
    EXPECT_EQ(edited->id, item.id);
    EXPECT_EQ(f.model().search().itemInfo(*edited).label, "Code");
    EXPECT_EQ(f.model().search().itemInfo(*edited).words, 8);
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
        f.model().status().setScreenshotThumbnailOn(c.thumbnailOn);
        EXPECT_EQ(f.model().status().needsScreenshotSetup(), c.needed);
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
    f.model().savePicker().filter().setQuery(" WORK ");
    ASSERT_EQ(f.model().savePicker().filteredFolders().size(), 2u);
    EXPECT_FALSE(f.model().savePicker().canCreateFolder());
    f.model().savePicker().filter().setQuery("receipts");
    EXPECT_TRUE(f.model().savePicker().filteredFolders().empty());
    EXPECT_TRUE(f.model().savePicker().canCreateFolder());
    f.model().savePicker().filter().setQuery("   ");
    EXPECT_FALSE(f.model().savePicker().canCreateFolder());
    EXPECT_EQ(f.model().savePicker().filteredFolders().size(), 3u);
}

namespace {

// Counts the announcements of the model's, its search session's and its
// status's change signals by name.
struct Announcements {
    explicit Announcements(PaletteModel& model) {
        const std::vector<std::pair<const char*, void (SearchSession::*)()>> search{
            {"query", &SearchSession::queryChanged},
            {"scope", &SearchSession::scopeChanged},
            {"openFolder", &SearchSession::openFolderChanged},
            {"rows", &SearchSession::rowsChanged},
            {"folders", &SearchSession::foldersChanged},
            {"totalCount", &SearchSession::totalCountChanged},
            {"selectedID", &SearchSession::selectedIDChanged},
            {"detailID", &SearchSession::detailIDChanged},
            {"pills", &SearchSession::searchPillsChanged},
            {"timeConversion", &SearchSession::timeConversionChanged}};
        for (const auto& [name, signal] : search) count(&model.search(), signal, name);
        count(&model, &PaletteModel::overlayChanged, "overlay");
        count(&model.status(), &PaletteStatus::targetAppChanged, "targetApp");
    }
    template <class Sender>
    void count(Sender* sender, void (Sender::*signal)(), const char* name) {
        QObject::connect(sender, signal, [this, name = QString::fromLatin1(name)] { counts[name] += 1; });
    }
    QMap<QString, int> take() { return std::exchange(counts, {}); }
    QMap<QString, int> counts;
};

}  // namespace

TEST(PaletteModelTest, ASignalFiresOnlyWhenItsValueChanged) {
    PaletteFixture f;
    f.addText("alpha", 20);
    f.addText("beta", 10);
    f.show();
    f.settle();  // the count, which follows the reload
    Announcements announced(f.model());

    // One typed key: the query, the rows and the selection, once each.
    f.model().search().setQuery("a");
    EXPECT_EQ(announced.take(), (QMap<QString, int>{{"query", 1}}))
        << "both items hold an a: the rows and the selection stay";
    f.model().search().setQuery("al");
    EXPECT_EQ(announced.take(),
              (QMap<QString, int>{{"query", 1}, {"rows", 1}, {"selectedID", 1}, {"detailID", 1}}));

    // The same values again announce nothing.
    f.model().search().setQuery("al");
    f.model().search().setScope(PaletteScope::all);
    f.model().setOverlay(std::nullopt);
    f.model().search().select(f.model().search().selectedID());
    f.model().search().reload(false);
    f.show();
    EXPECT_EQ(announced.take(),
              (QMap<QString, int>{{"query", 1}, {"rows", 1}, {"selectedID", 1}, {"detailID", 1}}))
        << "showing again clears the query: only what that changed";
    f.show();
    EXPECT_TRUE(announced.take().isEmpty());
}

TEST(PaletteModelTest, LeavingAFolderWithAQueryIsOneReload) {
    PaletteFixture f;
    const auto folder = f.addFolder("Work");
    f.show();
    f.model().search().setScope(PaletteScope::folders);
    f.model().search().showFolder(folder);
    f.model().search().setQuery("report");
    for (const bool enter : {false, true}) {
        const int reloads = f.model().search().reloadCount();
        if (enter) {
            f.model().search().setQuery("report");
            f.model().search().showFolder(folder);
        } else {
            f.model().search().showFolder(std::nullopt);
        }
        EXPECT_EQ(f.model().search().reloadCount(), reloads + (enter ? 2 : 1)) << "enter " << enter;
        EXPECT_EQ(f.model().search().query(), "");
    }
}

TEST(PaletteModelTest, AChangeAfterAStoreReloadWaitsWhileTheHistoryKeepsChanging) {
    // A reload that a change caused takes 10 ms here: the next such reload
    // waits four times as long after it, and every change meanwhile joins it.
    PaletteFixture f;
    f.addText("first");
    f.show();
    const auto slow =
        QObject::connect(&f.model().search(), &SearchSession::rowsChanged, [&] { f.clock.advance(0.01); });
    const int before = f.model().search().reloadCount();
    f.addText("second");
    f.settle();
    EXPECT_EQ(f.model().search().reloadCount(), before + 1);
    for (int i = 0; i < 5; ++i) {
        f.addText("chunk " + std::to_string(i));
        f.settle(0.005);
    }
    EXPECT_EQ(f.model().search().reloadCount(), before + 1) << "still resting after the first";
    f.settle(0.03);
    EXPECT_EQ(f.model().search().reloadCount(), before + 2);
    EXPECT_EQ(f.model().search().rows().size(), 7);

    // A keystroke in the meantime reads the change: the waiting reload is dropped.
    f.addText("late");
    f.settle();
    f.model().search().setQuery("l");
    const int typed = f.model().search().reloadCount();
    f.settle(1);
    EXPECT_EQ(f.model().search().reloadCount(), typed);
    QObject::disconnect(slow);
}

TEST(PaletteModelTest, ACardsFilterAnnouncesItsOwnChanges) {
    PaletteFixture f;
    CardFilter& filter = f.model().savePicker().filter();
    int queries = 0;
    int indexes = 0;
    QObject::connect(&filter, &CardFilter::queryChanged, [&] { ++queries; });
    QObject::connect(&filter, &CardFilter::indexChanged, [&] { ++indexes; });
    f.model().savePicker().filter().setIndex(2);
    f.model().savePicker().filter().setQuery("wo");
    EXPECT_EQ(f.model().savePicker().filter().index(), 0);
    f.model().savePicker().filter().setIndex(1);
    f.model().savePicker().filter().setQuery("wo");  // the same text still highlights the first entry
    EXPECT_EQ(f.model().savePicker().filter().index(), 0);
    EXPECT_EQ(queries, 1);
    EXPECT_EQ(indexes, 4);
    EXPECT_EQ(f.model().actionsCard().filter().query(), "") << "each card has its own filter";
}

TEST(PaletteModelTest, TheRenameCardsTextAnnouncesOnlyAChange) {
    PaletteFixture f;
    const auto folder = f.addFolder("Work");
    int announced = 0;
    QObject::connect(&f.model().historyEdits().renameDraft(), &CardText::textChanged, [&] { ++announced; });
    f.model().historyEdits().beginRenameFolder(folder);
    f.model().historyEdits().renameDraft().setText("Work");
    EXPECT_EQ(announced, 1) << "the folder's name, once";
    f.model().historyEdits().renameDraft().setText("Home");
    EXPECT_EQ(announced, 2);
}

TEST(PaletteModelTest, TheTransformCardAnnouncesOnlyAChange) {
    PaletteFixture f;
    const auto item = f.addText("{\"b\":1}");
    f.show();
    int announced = 0;
    QObject::connect(&f.model().transformPanel().card(), &TransformCard::stateChanged, [&] { ++announced; });
    f.model().transformPanel().run(marrowdeck::LocalAction::formatJSON, item);
    ASSERT_TRUE(f.model().transformPanel().card().state());
    EXPECT_EQ(announced, 1) << "the panel opens once";
    TransformState state = *f.model().transformPanel().card().state();
    f.model().transformPanel().card().setState(state);
    EXPECT_EQ(announced, 1) << "the same state again is no change";
    state.editedText = "edited";
    f.model().transformPanel().card().setState(state);
    f.model().transformPanel().card().setState(state);
    EXPECT_EQ(announced, 2);
    f.model().transformPanel().card().setState(std::nullopt);
    f.model().transformPanel().card().setState(std::nullopt);
    EXPECT_EQ(announced, 3);
}
