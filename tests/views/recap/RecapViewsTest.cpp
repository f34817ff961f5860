#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include "MarrowdeckCore/TextTools/SensitiveText.h"
#include "palette/AppIcons.h"
#include "platform/fake/FakeWorkspace.h"
#include "support/qt/PaletteFixture.h"
#include "views/recap/RecapBanner.h"
#include "views/recap/RecapCard.h"
#include "views/recap/RecapItemRow.h"

namespace palettetest {
namespace {

using Event = TimeSavedTracker::Event;

// A palette in the week of Monday 14 December 2026, whose last recap was the week before.
struct RecapRig {
    RecapRig() {
        f.clock.wallStart_ = QDateTime(QDate(2026, 12, 16), QTime(10, 0));
        f.defaults.setValue("recap.lastWeekSeen", "2026-12-07");
        f.prefs.set(pref::hasCompletedOnboarding, true);
    }
    RecapState& recap() { return f.model().recapState(); }
    ClipboardItem used(const std::string& text, int uses, const std::string& app = {}) {
        const ClipboardItem item = f.addText(text, 0, app);
        for (int paste = 1; paste < uses; ++paste) f.history().markItemUsed(item.id, item.lastUsedAt);
        return item;
    }
    void count(Event event, int times) {
        for (int i = 0; i < times; ++i)
            f.timeSaved.record(event, std::chrono::system_clock::time_point(
                                          std::chrono::milliseconds(f.clock.now().toMSecsSinceEpoch())));
    }
    QStringList texts(QWidget& parent) {
        QStringList result;
        for (QLabel* label : parent.findChildren<QLabel*>())
            if (label->isVisibleTo(&parent) && !label->text().isEmpty()) result.append(label->text());
        return result;
    }
    // What the card shows now (a change replaces its content).
    QList<RecapItemRow*> rows(QWidget& card) {
        QList<RecapItemRow*> result;
        for (RecapItemRow* row : card.findChildren<RecapItemRow*>())
            if (row->isVisibleTo(&card)) result.append(row);
        return result;
    }
    QPushButton* button(QWidget& parent, const QString& name) {
        for (QPushButton* candidate : parent.findChildren<QPushButton*>())
            if (candidate->objectName() == name && candidate->isVisibleTo(&parent)) return candidate;
        return nullptr;
    }

    PaletteFixture f;
};

struct RecapViewsTest : ::testing::Test, RecapRig {};

TEST_F(RecapViewsTest, TheBannerNamesTheTimeSavedAndTheTextsWorthSaving) {
    const struct {
        const char* name;
        int smartActions;  // 45 s each
        int suggestionUses;
        QString saved;
        QString worthSaving;
    } cases[] = {
        {"under a minute", 1, 5, "", "· 1 worth saving"},
        {"minutes and nothing to save", 8, 0, "· 6 min saved", ""},
        {"both", 8, 6, "· 6 min saved", "· 1 worth saving"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecapRig t;
        t.count(Event::smartAction, c.smartActions);
        if (c.suggestionUses) t.used("ssh deploy@build-02.internal", c.suggestionUses);
        RecapBanner banner(t.recap());
        t.f.show();
        ASSERT_TRUE(t.recap().bannerVisible());
        EXPECT_EQ(banner.savedText(), c.saved);
        EXPECT_EQ(banner.worthSavingText(), c.worthSaving);
        EXPECT_TRUE(t.texts(banner).contains("Your week"));
    }
}

TEST_F(RecapViewsTest, TheBannerOpensTheRecapOrPutsItOffUntilNextWeek) {
    count(Event::smartAction, 2);
    f.show();
    RecapBanner banner(recap());
    ASSERT_TRUE(recap().bannerVisible());
    EXPECT_EQ(banner.dismissButton()->accessibleName(), "Dismiss weekly recap");
    banner.openButton()->click();
    EXPECT_EQ(f.model().overlay(), PaletteOverlay::recap);
    EXPECT_FALSE(recap().bannerVisible());

    RecapRig other;
    other.count(Event::smartAction, 2);
    other.f.show();
    RecapBanner second(other.recap());
    ASSERT_TRUE(other.recap().bannerVisible());
    second.dismissButton()->click();
    EXPECT_FALSE(other.recap().bannerVisible());
    EXPECT_FALSE(other.f.model().overlay());
    EXPECT_EQ(other.f.defaults.stringValue("recap.lastWeekSeen"), "2026-12-14");
}

TEST_F(RecapViewsTest, AQuietWeekShowsOnlyTheTimeBlockAndTheFooter) {
    f.model().openRecap();
    RecapCard card(recap());
    EXPECT_EQ(card.durationShown(), "Under a minute");
    EXPECT_EQ(card.statsShown(), "");
    EXPECT_TRUE(rows(card).isEmpty());
    const QStringList shown = texts(card);
    EXPECT_FALSE(shown.contains("Most used"));
    EXPECT_FALSE(shown.contains("Worth saving"));
    EXPECT_TRUE(shown.contains("A new recap every Monday."));
}

TEST_F(RecapViewsTest, TheCardListsTheWeek) {
    count(Event::historyPaste, 12);
    count(Event::savedPaste, 1);
    count(Event::meetingJoin, 1);
    used("maria.garcia.example", 7, "org.gnome.Evolution");
    used("git rebase -i HEAD~3", 3, "org.gnome.Terminal");
    used("npm run build", 2);
    FakeWorkspace workspace;
    workspace.icons.insert("org.gnome.Terminal", QIcon(QPixmap(64, 64)));
    AppIcons::shared().setWorkspace(&workspace);
    f.model().openRecap();
    RecapCard card(recap());
    AppIcons::shared().setWorkspace(nullptr);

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

TEST_F(RecapViewsTest, SavingShowsSavedOnlyOnceTheSavedItemExists) {
    used("https://wiki.example.com/onboarding/checklist", 6);
    f.model().openRecap();
    RecapCard card(recap());
    ASSERT_TRUE(button(card, "recapSave"));
    EXPECT_EQ(button(card, "recapDismissSuggestion")->accessibleName(), "Don't suggest this again");

    f.failWrites("saved_item", "INSERT");
    button(card, "recapSave")->click();
    EXPECT_TRUE(button(card, "recapSave"));
    EXPECT_FALSE(texts(card).contains("Saved"));
    EXPECT_EQ(f.model().toast(), "Couldn't save this text");

    RecapRig other;
    other.used("https://wiki.example.com/onboarding/checklist", 6);
    other.f.model().openRecap();
    RecapCard second(other.recap());
    other.button(second, "recapSave")->click();
    EXPECT_FALSE(other.button(second, "recapSave"));
    EXPECT_TRUE(other.texts(second).contains("Saved"));
    EXPECT_EQ(other.f.history().savedItemCount(), 1);
}

TEST_F(RecapViewsTest, DismissingTheLastSuggestionRemovesItsSection) {
    used("ssh deploy@build-02.internal", 5);
    f.model().openRecap();
    RecapCard card(recap());
    ASSERT_TRUE(texts(card).contains("Worth saving"));
    button(card, "recapDismissSuggestion")->click();
    EXPECT_FALSE(texts(card).contains("Worth saving"));
    EXPECT_TRUE(rows(card).isEmpty());
}

TEST_F(RecapViewsTest, DoneClosesTheRecap) {
    f.model().openRecap();
    RecapCard card(recap());
    button(card, "recapDone")->click();
    EXPECT_FALSE(f.model().overlay());
    EXPECT_TRUE(recap().recap());
}

TEST_F(RecapViewsTest, ARowNeverShowsWhatTheSensitiveTextDetectorFlags) {
    used("export GITHUB_TOKEN=ghp_aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa1B2c3D4e5F6g", 6);
    f.model().openRecap();
    RecapCard card(recap());
    const QList<RecapItemRow*> shown = rows(card);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_FALSE(shown[0]->text().contains("ghp_"));
    EXPECT_TRUE(shown[0]->text().contains(QString::fromUtf8(
        marrowdeck::SensitiveText::mask.data(), qsizetype(marrowdeck::SensitiveText::mask.size()))));
    EXPECT_EQ(shown[0]->accessibleName(), shown[0]->text());
}

}  // namespace
}  // namespace palettetest
