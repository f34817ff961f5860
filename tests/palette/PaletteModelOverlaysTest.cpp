#include <gtest/gtest.h>

#include "support/qt/PaletteFixture.h"

using namespace palettetest;

TEST(PaletteModelOverlaysTest, QuickTypingSavesOnceAfterThePause) {
    PaletteFixture f;
    const auto item = f.addText("draft");
    f.show();
    const QString id = QString::fromStdString(item.id);
    for (const char* text : {"d", "dr", "dra", "draf", "drafted"}) {
        f.model().textEditDraft().schedule(id, text);
        f.settle(0.3);
    }
    EXPECT_EQ(f.history().item(item.id)->text, "draft");
    f.settle(0.3);
    EXPECT_EQ(f.history().item(item.id)->text, "drafted");
    EXPECT_EQ(f.model().textEditDraft().savedToken(), 1);
    f.settle(1);
    EXPECT_EQ(f.model().textEditDraft().savedToken(), 1);
}

TEST(PaletteModelOverlaysTest, ARevertedDraftDropsThePendingEditOfThatItemOnly) {
    PaletteFixture f;
    const auto other = f.addText("other", 5);
    const auto item = f.addText("stored");
    f.show();
    const QString id = QString::fromStdString(item.id);
    f.model().textEditDraft().schedule(id, "stored and more");
    f.settle(0.3);
    // Cancelling another item's edit leaves this one pending.
    f.model().textEditDraft().cancel(QString::fromStdString(other.id));
    f.model().textEditDraft().cancel(id);
    f.settle(1);
    f.model().textEditDraft().commit();
    EXPECT_EQ(f.history().item(item.id)->text, "stored");
    EXPECT_EQ(f.model().textEditDraft().savedToken(), 0);

    f.model().textEditDraft().schedule(id, "kept");
    f.model().textEditDraft().cancel(QString::fromStdString(other.id));
    f.settle(0.6);
    EXPECT_EQ(f.history().item(item.id)->text, "kept");
}

TEST(PaletteModelOverlaysTest, AnEditThatEmptiesTheItemIsDropped) {
    PaletteFixture f;
    const auto item = f.addText("keep");
    f.show();
    f.model().textEditDraft().schedule(QString::fromStdString(item.id), " \n\t");
    f.settle(1);
    EXPECT_EQ(f.history().item(item.id)->text, "keep");
    EXPECT_EQ(f.model().textEditDraft().savedToken(), 0);
}

TEST(PaletteModelOverlaysTest, PastingRightAfterTypingPastesTheSavedText) {
    PaletteFixture f;
    const auto item = f.addText("before");
    f.show();
    f.model().textEditDraft().schedule(QString::fromStdString(item.id), "after");
    f.press("return");
    ASSERT_EQ(f.commandNames(), QStringList({"paste"}));
    EXPECT_EQ(std::get<command::Paste>(f.commands[0]).item.text, "after");
}

TEST(PaletteModelOverlaysTest, AFailedSaveIsReportedAndLogged) {
    PaletteFixture f;
    const auto item = f.addText("before");
    f.show();
    f.failWrites("item", "UPDATE");
    f.model().textEditDraft().schedule(QString::fromStdString(item.id), "after");
    f.settle(0.6);
    EXPECT_EQ(f.model().status().toast(), QString("Couldn't save your edit"));
    EXPECT_EQ(f.model().status().toastKind(), ToastKind::failure);
    EXPECT_EQ(f.log.lines().filter("[edit] warning: could not save edit: ").size(), 1);
    EXPECT_EQ(f.model().textEditDraft().savedToken(), 0);

    // Not tried again on its own; Ctrl+S tries again and says how it went.
    f.settle(5);
    EXPECT_EQ(f.log.lines().filter("[edit] warning: could not save edit: ").size(), 1);
    EXPECT_FALSE(f.model().status().toast());
    EXPECT_TRUE(f.press("ctrl+s", KeyFocus::textEditor));
    EXPECT_EQ(f.model().status().toast(), QString("Couldn't save your edit"));
    EXPECT_EQ(f.log.lines().filter("[edit] warning: could not save edit: ").size(), 2);
}

// Ctrl+S in the editor says what became of the edit.
TEST(PaletteModelOverlaysTest, CtrlSToastsWhatHappened) {
    const struct {
        const char* what;
        std::optional<QString> edit;
        bool writeFails;
        QString toast;
        std::string stored;
    } cases[] = {
        {"saved", "after", false, "Saved", "after"},
        {"nothing left to save", std::nullopt, false, "Saved", "before"},
        {"refused write", "after", true, "Couldn't save your edit", "before"},
        {"emptied", " \n ", false, "Not saved: the text can't be empty", "before"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PaletteFixture f;
        const auto item = f.addText("before");
        f.show();
        if (c.writeFails) f.failWrites("item", "UPDATE");
        if (c.edit) f.model().textEditDraft().schedule(QString::fromStdString(item.id), *c.edit);
        EXPECT_TRUE(f.press("ctrl+s", KeyFocus::textEditor));
        EXPECT_EQ(f.model().status().toast(), c.toast);
        EXPECT_EQ(f.history().item(item.id)->text, c.stored);
    }
}

TEST(PaletteModelOverlaysTest, TheTourStepsToItsEnd) {
    PaletteFixture f;
    f.model().showOnboarding();
    f.model().onboarding().setStep(7);
    f.model().nextOnboardingStep();
    EXPECT_EQ(f.model().onboarding().step(), 8);
    EXPECT_FALSE(f.prefs.get(pref::hasSeenWelcome));
    f.model().nextOnboardingStep();
    EXPECT_FALSE(f.model().overlay());
    EXPECT_TRUE(f.prefs.get(pref::hasSeenWelcome));
}

// The tour's try-it hides the palette with the double tap it teaches and
// promises the list at the next: that showing shows the list with the latest
// copy selected, and the tour comes back at its next page on the showing
// after, until it is finished or skipped. A tour hidden on another page (or
// in its video) comes back where it was; any other overlay gives way to the
// list.
TEST(PaletteModelOverlaysTest, TheToursTryItShowsTheListThenTheTourAtItsNextPage) {
    using Shown = std::optional<std::pair<PaletteOverlay, int>>;  // an overlay and the tour's page
    const Shown list = std::nullopt;
    const Shown tourAt4 = std::pair{PaletteOverlay::onboarding, 4};
    const struct {
        const char* what;
        int page;
        std::function<void(PaletteFixture&)> leave;
        std::vector<Shown> showings;  // what each showing after the hiding shows
    } cases[] = {
        {"hidden on the try-it", 3, [](PaletteFixture&) {}, {list, tourAt4, tourAt4}},
        {"hidden on another page",
         2,
         [](PaletteFixture&) {},
         {std::pair{PaletteOverlay::onboarding, 2}, std::pair{PaletteOverlay::onboarding, 2}}},
        {"hidden while its video plays",
         3,
         [](PaletteFixture& f) { f.model().showVideo(); },
         {std::pair{PaletteOverlay::onboarding, 3}, list, tourAt4}},
        {"skipped", 3, [](PaletteFixture& f) { f.model().skipOnboarding(); }, {list, list}},
        {"finished",
         3,
         [](PaletteFixture& f) {
             while (f.model().overlay() == PaletteOverlay::onboarding) f.model().nextOnboardingStep();
         },
         {list, list}},
        {"left for the settings", 3, [](PaletteFixture& f) { f.model().openSettings(); }, {list, list}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PaletteFixture f;
        f.addText("older copy", 60);
        f.addText("latest copy");
        f.show();
        f.model().showOnboarding();
        f.model().onboarding().setStep(c.page);
        c.leave(f);
        for (size_t showing = 0; showing < c.showings.size(); ++showing) {
            SCOPED_TRACE(showing);
            f.model().setPresented(false);
            f.show();
            const Shown& expected = c.showings[showing];
            if (!expected) {
                EXPECT_FALSE(f.model().overlay());
                ASSERT_TRUE(f.model().search().selectedItem());
                EXPECT_EQ(f.model().search().selectedItem()->text, "latest copy");
                continue;
            }
            EXPECT_EQ(f.model().overlay(), expected->first);
            EXPECT_EQ(f.model().onboarding().step(), expected->second);
        }
    }
}

// The tour asked for again, or skipped, after the try-it's list: it does
// not come back by itself on top of that.
TEST(PaletteModelOverlaysTest, ATourAskedForOrSkippedAfterTheTryItComesBackNoMore) {
    for (const bool skipped : {false, true}) {
        SCOPED_TRACE(skipped ? "skipped" : "asked for again");
        PaletteFixture f;
        f.show();
        f.model().showOnboarding();
        f.model().onboarding().setStep(OnboardingTour::tryItStep);
        f.model().setPresented(false);
        f.show();
        ASSERT_FALSE(f.model().overlay());
        f.model().showOnboarding();
        if (skipped) f.model().skipOnboarding();
        f.model().setPresented(false);
        f.show();
        if (skipped) {
            EXPECT_FALSE(f.model().overlay());
        } else {
            EXPECT_EQ(f.model().overlay(), PaletteOverlay::onboarding);
            EXPECT_EQ(f.model().onboarding().step(), 0);
        }
    }
}

TEST(PaletteModelOverlaysTest, SettingsReopenTheirLastSection) {
    PaletteFixture f;
    f.addText("x");
    f.show();
    f.model().transformPanel().run(marrowdeck::LocalAction::uppercase, *f.model().search().selectedItem());
    const int reloads = f.model().search().reloadCount();
    f.model().openSettings(SettingsSection::privacy);
    EXPECT_FALSE(f.model().transformPanel().card().state());
    f.model().closeOverlay();
    EXPECT_EQ(f.model().search().reloadCount(), reloads + 1);
    f.model().openSettings();
    EXPECT_EQ(f.model().overlay(), PaletteOverlay::settings);
    EXPECT_EQ(f.model().settings().section(), SettingsSection::privacy);
}

TEST(PaletteModelOverlaysTest, TheRecapFirstOnlyNotesTheWeek) {
    PaletteFixture f;
    f.prefs.set(pref::hasCompletedOnboarding, true);
    f.show();
    EXPECT_TRUE(f.defaults.stringValue("recap.lastWeekSeen"));
    EXPECT_FALSE(f.model().recapState().bannerVisible());
    f.model().recapState().open();
    EXPECT_EQ(f.model().overlay(), PaletteOverlay::recap);
    EXPECT_TRUE(f.model().recapState().recap());
    f.model().recapState().close();
    EXPECT_FALSE(f.model().overlay());
}
