#include <gtest/gtest.h>

#include "MarrowdeckCore/Database/Connection.h"
#include "foundation/HistoryDate.h"
#include "support/qt/PaletteFixture.h"

using namespace palettetest;

TEST(PaletteModelReloadTest, AnEmptyQueryListsTheNewestItemsWithTheFirstSelected) {
    PaletteFixture f;
    for (int i = 0; i < 305; ++i) f.addText("item " + std::to_string(i), 305 - i);
    f.show();
    // A page is listed, and the rest as the list asks for it.
    EXPECT_EQ(f.model().search().rows().size(), SearchSession::pageRows);
    while (f.model().search().hasMoreRows()) f.model().search().loadMoreRows();
    ASSERT_EQ(f.model().search().rows().size(), SearchSession::rowLimit);
    EXPECT_EQ(f.model().search().rows().first().item()->text, "item 304");
    EXPECT_EQ(f.model().search().selectedID(), f.model().search().rows().first().id());
    EXPECT_EQ(f.model().search().detailID(), f.model().search().selectedID());
    EXPECT_TRUE(f.model().search().searchPills().isEmpty());
    // The count follows, off the main thread.
    f.settle();
    EXPECT_EQ(f.model().search().totalCount(), 305);
}

TEST(PaletteModelReloadTest, AScrolledListGoesOnAfterItsLastRowOrIsListedAgainAfterAChange) {
    PaletteFixture f;
    for (int i = 0; i < 150; ++i) f.addText("item " + std::to_string(i), 150 - i);
    f.show();
    auto& search = f.model().search();
    const QStringList firstPage = f.rowIDs();

    // A copy since the page was listed: the next page still follows the
    // rows listed, and the reload then lists the copy first.
    f.addText("new copy");
    search.loadMoreRows();
    ASSERT_EQ(search.rows().size(), 2 * SearchSession::pageRows);
    EXPECT_EQ(f.rowIDs().mid(0, SearchSession::pageRows), firstPage);
    EXPECT_EQ(search.rows().last().item()->text, "item 70");
    f.settle();
    EXPECT_EQ(search.rows().first().item()->text, "new copy");
    EXPECT_EQ(search.rows().size(), 2 * SearchSession::pageRows);

    // The last row listed used again (it moves to the top): nothing is read
    // after it; the reload lists the rows again and reads on from there.
    const auto last = *search.rows().last().item();
    f.history().markItemUsed(last.id, historyDate(f.clock.now()) + std::chrono::seconds(1));
    search.loadMoreRows();
    EXPECT_EQ(search.rows().size(), 2 * SearchSession::pageRows);
    EXPECT_FALSE(search.hasMoreRows());
    f.settle();
    EXPECT_EQ(search.rows().first().item()->id, last.id);
    EXPECT_TRUE(search.hasMoreRows());
    search.loadMoreRows();
    EXPECT_EQ(search.rows().size(), 3 * SearchSession::pageRows);
}

TEST(PaletteModelReloadTest, ATypedTimeResetsTheCalendarWeekOnce) {
    PaletteFixture f;
    f.show();
    f.calendar.setWeekOffset(2);
    const int refreshes = f.calendar.staleRefreshes;
    f.model().search().setQuery("3pm EST");
    ASSERT_TRUE(f.model().search().timeConversion());
    EXPECT_EQ(f.calendar.weekOffset(), 0);
    EXPECT_EQ(f.calendar.staleRefreshes, refreshes + 1);
    f.calendar.setWeekOffset(1);
    f.model().search().reload(false);
    EXPECT_EQ(f.calendar.weekOffset(), 1);  // the same conversion assigns nothing

    // Another scope reads no time: the conversion goes, and the week with it.
    f.model().search().setScope(PaletteScope::text);
    EXPECT_FALSE(f.model().search().timeConversion());
    EXPECT_EQ(f.calendar.weekOffset(), 0);
}

TEST(PaletteModelReloadTest, SavedScopeListsSavedItemsThenPinnedItems) {
    PaletteFixture f;
    const auto pinned = f.addText("pinned note", 20);
    f.addText("loose note", 10);
    f.history().setPinned(pinned.id, true);
    const auto saved = f.addSaved(marrowdeck::SavedKind::snippet, "saved note");
    f.show();
    f.model().search().setScope(PaletteScope::saved);
    EXPECT_EQ(f.rowIDs(), QStringList({PaletteRow::savedID(saved.id), PaletteRow::itemID(pinned.id)}));
    f.model().search().setQuery("pinned");
    EXPECT_EQ(f.rowIDs(), QStringList({PaletteRow::itemID(pinned.id)}));
}

TEST(PaletteModelReloadTest, FolderListFiltersByNameUntrimmed) {
    PaletteFixture f;
    const auto work = f.addFolder("Work");
    const auto home = f.addFolder("Home work");
    f.addFolder("Taxes");
    f.show();
    f.model().search().setScope(PaletteScope::folders);
    EXPECT_EQ(f.model().search().rows().size(), 3);
    f.model().search().setQuery("Wo");
    EXPECT_EQ(f.rowIDs(), QStringList({PaletteRow::folderID(work.id), PaletteRow::folderID(home.id)}));
    f.model().search().setQuery(" wo");
    EXPECT_EQ(f.rowIDs(), QStringList({PaletteRow::folderID(home.id)}));
    EXPECT_TRUE(f.model().search().searchPills().isEmpty());
}

TEST(PaletteModelReloadTest, ServiceScopesListNoRowsAndNoPills) {
    for (const PaletteScope scope : {PaletteScope::reminders, PaletteScope::calendar}) {
        PaletteFixture f;
        f.addText("something", 0, "Slack");
        f.show();
        f.model().search().setQuery("@slack");
        ASSERT_FALSE(f.model().search().searchPills().isEmpty());
        f.model().search().setScope(scope);
        EXPECT_TRUE(f.model().search().rows().isEmpty());
        EXPECT_TRUE(f.model().search().searchPills().isEmpty());
        EXPECT_FALSE(f.model().search().appCompletion());
        EXPECT_FALSE(f.model().search().selectedID());
    }
}

TEST(PaletteModelReloadTest, AKeptSelectionThatWentSelectsTheFirstRow) {
    PaletteFixture f;
    f.addText("a", 20);
    const auto b = f.addText("b", 10);
    f.addText("c", 0);
    f.show();
    f.model().search().select(PaletteRow::itemID(b.id));
    f.history().deleteItems({b.id});
    f.model().search().reload(false);
    EXPECT_EQ(f.model().search().selectedID(), f.model().search().rows().first().id());
}

TEST(PaletteModelReloadTest, ADeletedOpenFolderIsLeft) {
    PaletteFixture f;
    const auto folder = f.addFolder("Work");
    f.show();
    f.model().search().setScope(PaletteScope::folders);
    f.model().search().showFolder(folder);
    f.history().deleteFolder(folder.id);
    f.model().search().reload(false);
    EXPECT_FALSE(f.model().search().openFolder());
}

TEST(PaletteModelReloadTest, FailingReadsShowAnEmptyPalette) {
    PaletteFixture f;
    f.addText("a");
    f.addFolder("Work");
    f.repository->database()->writer().write([](const marrowdeck::Connection& connection) {
        connection.execute("ALTER TABLE folder RENAME TO folder_gone");
        connection.execute("ALTER TABLE item RENAME TO item_gone");
    });
    f.show();
    f.settle();
    EXPECT_TRUE(f.model().search().folders().empty());
    EXPECT_EQ(f.model().search().totalCount(), 0);
    EXPECT_TRUE(f.model().search().rows().isEmpty());
    EXPECT_FALSE(f.model().search().selectedID());
}

TEST(PaletteModelReloadTest, AnUnreadableHistoryIsLoggedOncePerCauseAndSaidInThePalette) {
    PaletteFixture f;
    f.addText("a");
    const auto rename = [&](const char* from, const char* to) {
        f.repository->database()->writer().write([&](const marrowdeck::Connection& connection) {
            connection.execute(std::string("ALTER TABLE ") + from + " RENAME TO " + to);
        });
    };
    rename("item", "item_gone");
    f.show();
    EXPECT_TRUE(f.model().search().historyUnreadable());
    for (const char* typed : {"x", "xy", "@sla", ""}) f.model().search().setQuery(typed);
    f.settle();  // the count's failure comes back from its queue
    const auto logged = [&](const QString& what) { return f.log.lines().filter(what).size(); };
    EXPECT_EQ(logged("[palette] error: can't read the palette's rows: "), 1)
        << f.log.lines().join('\n').toStdString();
    EXPECT_EQ(logged("[palette] error: can't count the history's items: "), 1);
    EXPECT_EQ(logged("[palette] warning: can't complete an application name: "), 1);

    // Readable again: the rows come back; a new failure is logged again.
    rename("item_gone", "item");
    f.model().search().setQuery("a");
    EXPECT_FALSE(f.model().search().historyUnreadable());
    EXPECT_EQ(f.model().search().rows().size(), 1);
    rename("item", "item_gone");
    f.model().search().setQuery("");
    EXPECT_TRUE(f.model().search().historyUnreadable());
    EXPECT_EQ(logged("[palette] error: can't read the palette's rows: "), 2);
}

TEST(PaletteModelReloadTest, OnlyASlowReloadWritesThePerfLine) {
    // The virtual clock moves only when told: a listener of the rows makes
    // the reload take as long as the case says.
    // The rows change (one item for another) so that they are announced.
    for (const double milliseconds : {25.5, 31.5}) {
        PaletteFixture f;
        f.addText("a");
        f.addText("b");
        f.show();
        f.model().search().setQuery("a");
        f.settle();
        const auto connection = QObject::connect(&f.model().search(), &SearchSession::rowsChanged,
                                                 [&] { f.clock.advance(milliseconds / 1000); });
        f.model().search().setQuery("b");
        QObject::disconnect(connection);
        EXPECT_EQ(f.log.lines().filter("[perf]").size(), milliseconds > 30 ? 1 : 0) << milliseconds;
        if (milliseconds > 30) {
            EXPECT_EQ(f.log.lines().filter("[perf]").first(), "[perf] reload took 31 ms rows=1");
        }
    }
}

TEST(PaletteModelReloadTest, TheCountIsReadAgainAfterAnyChange) {
    PaletteFixture f;
    f.addText("a");
    f.show();
    f.settle();
    EXPECT_EQ(f.model().search().totalCount(), 1);
    f.addText("b");
    f.model().search().setQuery("x");  // a keystroke before the change notice arrives
    f.settle();
    f.model().search().setQuery("");
    f.settle();
    EXPECT_EQ(f.model().search().totalCount(), 2);
}

TEST(PaletteModelReloadTest, WhatTheHistoryRecordsBetweenTwoKeysShowsAtTheNextKey) {
    // The reload keeps its statements and reads the folders only after a
    // change: neither may hide a copy recorded, filed or renamed between keys.
    PaletteFixture f;
    const auto first = f.addText("invoice one", 10);
    const auto folder = f.addFolder("Work");
    f.show();
    f.model().search().setQuery("invoice");
    f.model().search().setQuery("invoic");
    ASSERT_EQ(f.rowIDs(), QStringList({PaletteRow::itemID(first.id)}));
    ASSERT_EQ(f.model().search().folders().front().itemCount, 0);

    const auto second = f.addText("invoice two");
    f.history().setFolder(second.id, folder.id);
    f.model().search().setQuery("invoice");  // a keystroke before the change notice arrives
    EXPECT_EQ(f.rowIDs(), QStringList({PaletteRow::itemID(second.id), PaletteRow::itemID(first.id)}));
    ASSERT_EQ(f.model().search().folders().size(), 1u);
    EXPECT_EQ(f.model().search().folders().front().itemCount, 1);

    f.history().renameFolder(folder.id, "Clients");
    f.model().search().setQuery("invoic");
    EXPECT_EQ(f.model().search().folders().front().folder.name, "Clients");
    EXPECT_EQ(f.model().search().folderName(folder.id), QStringLiteral("Clients"));
}
