#include <gtest/gtest.h>

#include "palette/AppIcons.h"
#include "palette/ItemInfo.h"
#include "platform/fake/FakeWorkspace.h"
#include "views/recap/RecapCard.h"
#include "views/recap/RecapItemRow.h"
#include "views/recap/RecapRig.h"

namespace palettetest {
namespace {

struct RecapCardTest : ::testing::Test, RecapRig {};

TEST_F(RecapCardTest, AQuietWeekShowsOnlyTheTimeBlockAndTheFooter) {
    f.model().recapState().open();
    RecapCard card(recap(), f.appIcons);
    EXPECT_EQ(card.durationShown(), "Under a minute");
    EXPECT_EQ(card.statsShown(), "");
    EXPECT_TRUE(rows(card).isEmpty());
    const QStringList shown = texts(card);
    EXPECT_FALSE(shown.contains("Most used"));
    EXPECT_FALSE(shown.contains("Worth saving"));
    EXPECT_TRUE(shown.contains("A new recap every Monday."));
}

TEST_F(RecapCardTest, TheCardListsTheWeek) {
    count(Event::historyPaste, 12);
    count(Event::savedPaste, 1);
    count(Event::meetingJoin, 1);
    used("maria.garcia.example", 7, "org.gnome.Evolution");
    used("git rebase -i HEAD~3", 3, "org.gnome.Terminal");
    used("npm run build", 2);
    FakeWorkspace workspace;
    workspace.icons.insert("org.gnome.Terminal", QIcon(QPixmap(64, 64)));
    f.appIcons.setWorkspace(&workspace);
    f.model().recapState().open();
    RecapCard card(recap(), f.appIcons);
    f.appIcons.setWorkspace(nullptr);

    EXPECT_EQ(card.durationShown(), "2 min");
    EXPECT_EQ(card.statsShown(), "12 pastes · 1 saved item used · 1 meeting joined");
    const QList<RecapItemRow*> shown = rows(card);
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown[0]->text(), "git rebase -i HEAD~3");
    EXPECT_TRUE(shown[0]->showsAppIcon());
    EXPECT_EQ(shown[1]->text(), "npm run build");
    EXPECT_FALSE(shown[1]->showsAppIcon());  // no source application
    EXPECT_EQ(shown[2]->text(), "maria.garcia.example");
    EXPECT_FALSE(shown[2]->showsAppIcon());  // an application no longer installed
    EXPECT_TRUE(texts(card).contains("×3"));
    EXPECT_TRUE(texts(card).contains("Used 7 times"));
}

TEST_F(RecapCardTest, SavingShowsSavedOnlyOnceTheSavedItemExists) {
    used("https://wiki.example.com/onboarding/checklist", 6);
    f.model().recapState().open();
    RecapCard card(recap(), f.appIcons);
    ASSERT_TRUE(button(card, "recapSave"));
    EXPECT_EQ(button(card, "recapDismissSuggestion")->accessibleName(), "Don't suggest this again");

    f.failWrites("saved_item", "INSERT");
    button(card, "recapSave")->click();
    EXPECT_TRUE(button(card, "recapSave"));
    EXPECT_FALSE(texts(card).contains("Saved"));
    EXPECT_EQ(f.model().status().toast(), "Couldn't save this text");
    EXPECT_EQ(card.footnoteShown(), "Couldn't save this text");

    RecapRig other;
    other.used("https://wiki.example.com/onboarding/checklist", 6);
    other.f.model().recapState().open();
    RecapCard second(other.recap(), other.f.appIcons);
    other.button(second, "recapSave")->click();
    EXPECT_FALSE(other.button(second, "recapSave"));
    EXPECT_TRUE(other.texts(second).contains("Saved"));
    EXPECT_EQ(other.f.history().savedItemCount(), 1);
}

TEST_F(RecapCardTest, DismissingTheLastSuggestionRemovesItsSection) {
    used("ssh deploy@build-02.internal", 5);
    f.model().recapState().open();
    RecapCard card(recap(), f.appIcons);
    ASSERT_TRUE(texts(card).contains("Worth saving"));
    button(card, "recapDismissSuggestion")->click();
    EXPECT_FALSE(texts(card).contains("Worth saving"));
    EXPECT_TRUE(rows(card).isEmpty());
}

TEST_F(RecapCardTest, DoneClosesTheRecap) {
    f.model().recapState().open();
    RecapCard card(recap(), f.appIcons);
    button(card, "recapDone")->click();
    EXPECT_FALSE(f.model().overlay());
    EXPECT_TRUE(recap().recap());
}

// A suggestion reads as the item it would save: its text as the palette's
// list shows it, an address or a token included, never a mask.
TEST_F(RecapCardTest, ASuggestionShowsItsTextAsTheListDoes) {
    const std::string address = "maria.garcia@northwind-traders.com";
    const ClipboardItem item = used(address, 6);
    f.model().recapState().open();
    RecapCard card(recap(), f.appIcons);
    ASSERT_TRUE(button(card, "recapSave"));
    const QList<RecapItemRow*> shown = rows(card);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0]->text(), displayTitle(item));
    EXPECT_EQ(shown[0]->text(), QString::fromStdString(address));
    EXPECT_EQ(shown[0]->accessibleName(), shown[0]->text());
}

}  // namespace
}  // namespace palettetest
