/*
 * Runs the weekly recap against a fixed Wednesday, with real history records and recorded
 * time-saving events. Showing the palette decides whether the banner appears, from the stored week
 * key, the seconds saved and the suggestions; opening or dismissing it writes the current week's
 * key, which keeps it away until the next Monday. The remaining tests follow a suggestion as it is
 * built, saved or dismissed. Events and items must be in place before the palette is shown or the
 * recap is built, since that is when they are read.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "palette/ItemInfo.h"
#include "support/qt/PaletteFixture.h"

using namespace palettetest;
using Event = stashwell::TimeSavedTracker::Event;

namespace {

// Wednesday of the week that starts on Monday 14 December 2026, local time.
const QDateTime wednesday(QDate(2026, 12, 16), QTime(10, 0));

struct RecapFixture : PaletteFixture {
    RecapFixture() {
        // The date is set before a test records anything, because events and week keys both take
        // their time from this clock.
        clock.wallStart_ = wednesday;
        // Onboarding counts as finished by default, as the banner stays away until then.
        prefs.set(pref::hasCompletedOnboarding, true);
    }
    RecapState& recap() { return model().recapState(); }
    // A text with `uses` uses (its copy and then pastes), last used `age` seconds ago.
    ClipboardItem used(const std::string& text, int uses, double age = 0) {
        const ClipboardItem item = addText(text, age);
        // Adding the text was the first use, so the loop starts at 1: five uses mean four calls.
        // Passing the item's own time keeps its age unchanged. The returned item is a copy from
        // before these calls, so its use count is out of date and tests should rely on its id.
        for (int paste = 1; paste < uses; ++paste) history().markItemUsed(item.id, item.lastUsedAt);
        return item;
    }
    void count(Event event, int times = 1) {
        // The events are stamped with the fake clock's time, not the machine's, or they would fall
        // outside the week under test.
        for (int i = 0; i < times; ++i)
            timeSaved.record(event, std::chrono::system_clock::time_point(
                                        std::chrono::milliseconds(clock.now().toMSecsSinceEpoch())));
    }
    // "recap.lastWeekSeen" as an earlier week left it.
    void sawLastWeek() { defaults.setValue("recap.lastWeekSeen", "2026-12-07"); }
    std::vector<std::string> ids(const std::vector<WeeklyRecap::UsedItem>& items) {
        std::vector<std::string> result;
        for (const auto& item : items) result.push_back(item.id());
        return result;
    }
};

}  // namespace

TEST(RecapStateTest, TheWeekKeyIsTheMondayThatStartsTheLocalWeek) {
    const struct {
        QDateTime date;
        const char* key;
    } cases[] = {
        {QDateTime(QDate(2026, 12, 14), QTime(0, 0)), "2026-12-14"},
        {wednesday, "2026-12-14"},
        {QDateTime(QDate(2026, 12, 20), QTime(23, 59, 59)), "2026-12-14"},
        // Midnight between Sunday and Monday starts the next week.
        {QDateTime(QDate(2026, 12, 21), QTime(0, 0)), "2026-12-21"},
        // A week across the turn of the year.
        {QDateTime(QDate(2027, 1, 1), QTime(12, 0)), "2026-12-28"},
    };
    // The first and third rows are the two ends of one week, a second short of seven days apart. 1
    // January 2027 is a Friday, so its week still carries a key from December.
    for (const auto& c : cases)
        EXPECT_EQ(RecapState::weekKey(c.date), c.key) << c.date.toString().toStdString();
}

TEST(RecapStateTest, TheBannerShowsOnceAWeekThatSavedAMinuteOrHasASuggestion) {
    const struct {
        const char* name;
        bool enabled;
        std::optional<QString> lastSeen;
        int screenshots;  // 5 s each, after one smart action of 45 s
        int reminders;    // 4 s each
        int suggestionUses;
        bool shown;
        std::optional<QString> seenAfter;
    } cases[] = {
        {"first showing ever", true, std::nullopt, 3, 0, 0, false, "2026-12-14"},
        {"this week already seen", true, "2026-12-14", 3, 0, 0, false, "2026-12-14"},
        {"59 seconds and nothing to save", true, "2026-12-07", 2, 1, 0, false, "2026-12-07"},
        {"60 seconds", true, "2026-12-07", 3, 0, 0, true, "2026-12-07"},
        {"a text worth saving", true, "2026-12-07", 0, 0, 5, true, "2026-12-07"},
        {"four uses are not worth saving", true, "2026-12-07", 0, 0, 4, false, "2026-12-07"},
        {"recaps turned off", false, std::nullopt, 3, 0, 5, false, std::nullopt},
    };
    // One smart action is always counted, so three screenshots make 45 + 15 = 60 s, and two with a
    // reminder make 45 + 10 + 4 = 59 s. The rows with a text have only 45 s, which leaves the
    // suggestion to decide, and that takes five uses. Showing the banner does not mark the week as
    // seen, so the older key stays. With recaps off not even the first key is written.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecapFixture f;
        f.prefs.set(pref::weeklyRecap, c.enabled);
        if (c.lastSeen) f.defaults.setValue("recap.lastWeekSeen", *c.lastSeen);
        f.count(Event::smartAction);
        f.count(Event::screenshot, c.screenshots);
        f.count(Event::reminder, c.reminders);
        if (c.suggestionUses) f.used("ssh deploy@build-02.internal", c.suggestionUses);
        f.show();
        EXPECT_EQ(f.recap().bannerVisible(), c.shown);
        EXPECT_EQ(f.defaults.stringValue("recap.lastWeekSeen"), c.seenAfter);
    }
}

TEST(RecapStateTest, TheBannerWaitsForTheEndOfOnboarding) {
    RecapFixture f;
    f.prefs.set(pref::hasCompletedOnboarding, false);
    f.sawLastWeek();
    // Two smart actions make 90 s, enough for a banner, so only the unfinished onboarding holds it
    // back.
    f.count(Event::smartAction, 2);
    f.show();
    EXPECT_FALSE(f.recap().bannerVisible());
    // The key is left as it was, so this week's recap can still be offered once onboarding ends.
    EXPECT_EQ(f.defaults.stringValue("recap.lastWeekSeen"), "2026-12-07");
}

TEST(RecapStateTest, TheRecapCountsTheWeekAndListsSuggestionsApartFromTheMostUsed) {
    RecapFixture f;
    f.count(Event::historyPaste, 12);
    f.count(Event::savedPaste);
    // Eight days ago: outside the recap.
    f.timeSaved.record(Event::screenshot, std::chrono::system_clock::time_point(std::chrono::milliseconds(
                                              wednesday.addDays(-8).toMSecsSinceEpoch())));
    const auto both = f.used("maria.garcia@northwind-traders.com", 9);
    const auto a = f.used("git rebase -i HEAD~3", 4, 60);
    const auto b = f.used("kubectl get pods -n staging", 3, 120);
    const auto c = f.used("SELECT * FROM orders WHERE status = 'open';", 2, 180);
    const auto d = f.used("npm run build", 2, 240);
    // Last used nine days ago, it is still suggested: a text worth saving need not have been used
    // this week.
    const auto old = f.used("an old favourite", 8, 9 * 86400);

    const WeeklyRecap recap = f.recap().build(f.clock.now());
    EXPECT_EQ(recap.counts,
              (TimeSavedTracker::EventCounts{{Event::historyPaste, 12}, {Event::savedPaste, 1}}));
    // Twelve pastes from the history at 8 s and one saved paste at 12 s make 108 s; the older
    // screenshot adds nothing.
    EXPECT_EQ(recap.seconds, 12 * 8 + 12);
    EXPECT_EQ(f.ids(recap.suggestions), (std::vector{both.id, old.id}));
    // The text with nine uses would lead this list but appears only among the suggestions. The
    // last two texts tie at two uses; the more recent one takes the third place and the list ends
    // there.
    EXPECT_EQ(f.ids(recap.mostUsed), (std::vector{a.id, b.id, c.id}));
    EXPECT_TRUE(recap.savedIDs.empty());
    (void)d;
}

TEST(RecapStateTest, AFailedHistoryReadGivesEmptyListsAndIsLogged) {
    RecapFixture f;
    f.used("git rebase -i HEAD~3", 6);
    // Suggestions leave out texts that are already saved, so building them needs this table.
    // Dropping it breaks that read, while the clipboard items can still be read.
    f.history().database()->writer().write(
        [](const marrowdeck::Connection& connection) { connection.execute("DROP TABLE saved_item"); });
    const WeeklyRecap recap = f.recap().build(f.clock.now());
    EXPECT_TRUE(recap.suggestions.empty());
    // The text has six uses and would normally be a suggestion. With that list empty nothing keeps
    // it out of the most used, so one failed read does not cost the whole recap.
    EXPECT_EQ(recap.mostUsed.size(), 1u);
    EXPECT_TRUE(f.log.lines().join('\n').contains("could not read the recap's suggestions"));
}

TEST(RecapStateTest, OpeningShowsTheOverlayAndPutsTheBannerOffUntilNextWeek) {
    RecapFixture f;
    f.sawLastWeek();
    f.count(Event::smartAction, 2);
    f.show();
    ASSERT_TRUE(f.recap().bannerVisible());
    f.model().recapState().open();
    EXPECT_EQ(f.model().overlay(), PaletteOverlay::recap);
    EXPECT_FALSE(f.recap().bannerVisible());
    EXPECT_EQ(f.defaults.stringValue("recap.lastWeekSeen"), "2026-12-14");

    // Escape closes it, gives the search field the focus and keeps the recap.
    const qint64 focus = f.model().searchFocusToken();
    EXPECT_TRUE(f.press("escape"));
    EXPECT_FALSE(f.model().overlay());
    EXPECT_EQ(f.model().searchFocusToken(), focus + 1);
    // Closing the overlay does not discard the recap that was built.
    EXPECT_TRUE(f.recap().recap());
    f.show();
    EXPECT_FALSE(f.recap().bannerVisible());

    // Next Monday offers the new week's recap.
    f.clock.wallStart_ = QDateTime(QDate(2026, 12, 21), QTime(8, 0));
    f.count(Event::smartAction, 2);
    f.show();
    EXPECT_TRUE(f.recap().bannerVisible());
}

TEST(RecapStateTest, DismissingTheBannerHidesItForTheWeekAndSignalsOnlyChanges) {
    RecapFixture f;
    f.sawLastWeek();
    f.count(Event::smartAction, 2);
    // The spies are attached before the first showing so that they catch its signals. The second
    // showing finds the same banner and recap and must stay silent.
    QSignalSpy banner(&f.recap(), &RecapState::bannerVisibleChanged);
    QSignalSpy recap(&f.recap(), &RecapState::recapChanged);
    f.show();
    f.show();
    EXPECT_EQ(banner.count(), 1);
    EXPECT_EQ(recap.count(), 1);
    f.recap().markSeen();
    f.recap().markSeen();
    EXPECT_EQ(banner.count(), 2);
    EXPECT_FALSE(f.recap().bannerVisible());
    // The banner is already hidden, so turning recaps off changes nothing that a listener could
    // see and the count stays at two.
    f.prefs.set(pref::weeklyRecap, false);
    f.show();
    EXPECT_EQ(banner.count(), 2);
}

TEST(RecapStateTest, SavingASuggestionStoresItsTrimmedTextOnce) {
    RecapFixture f;
    const auto address = f.used("  maria.garcia@northwind-traders.com \n", 6);
    const auto known = f.used("Kind regards,\nMaría", 5, 60);
    f.addSaved(marrowdeck::SavedKind::snippet, "Kind regards,\nMaría", "Sign-off");
    f.model().recapState().open();
    // A copy, because saving changes the recap that the state holds while the suggestion is still
    // in use below.
    const WeeklyRecap shown = *f.recap().recap();
    // The other text has enough uses too, but a saved item with the same value keeps it off the
    // list.
    ASSERT_EQ(f.ids(shown.suggestions), (std::vector{address.id}));

    f.recap().saveSuggestion(shown.suggestions.front());
    const auto saved = f.history().searchSavedItems("");
    ASSERT_EQ(saved.size(), 2u);
    // Two saved items exist now and the search promises no order here, so the new one is picked by
    // its kind, which was worked out from the text.
    const auto& item = saved.front().kind == marrowdeck::SavedKind::email ? saved.front() : saved.back();
    EXPECT_EQ(item.value, "maria.garcia@northwind-traders.com");
    EXPECT_EQ(item.kind, marrowdeck::SavedKind::email);
    EXPECT_EQ(item.title, "");
    EXPECT_FALSE(item.lastUsedAt);
    // The set holds the ids of clipboard items, not of the saved items made from them, so a row
    // can look itself up.
    EXPECT_TRUE(f.recap().recap()->savedIDs.contains(address.id));

    // A value already saved makes nothing new and still shows as saved.
    f.recap().saveSuggestion(WeeklyRecap::UsedItem{*f.history().item(known.id), 5});
    EXPECT_EQ(f.history().searchSavedItems("").size(), 2u);
    EXPECT_TRUE(f.recap().recap()->savedIDs.contains(known.id));
}

TEST(RecapStateTest, ASuggestionShowsSavedOnlyWhenTheSavedItemExists) {
    RecapFixture f;
    f.used("https://wiki.example.com/onboarding/checklist", 7);
    f.model().recapState().open();
    const WeeklyRecap::UsedItem suggestion = f.recap().recap()->suggestions.at(0);
    // Writes fail only from here on, after the recap was built, so the failure hits the saving
    // alone.
    f.failWrites("saved_item", "INSERT");
    f.recap().saveSuggestion(suggestion);
    EXPECT_TRUE(f.recap().recap()->savedIDs.empty());
    EXPECT_EQ(f.model().status().toast(), "Couldn't save this text");
    EXPECT_EQ(f.history().savedItemCount(), 0);
}

TEST(RecapStateTest, ATextWithoutContentIsLeftAlone) {
    RecapFixture f;
    f.model().recapState().open();
    for (const std::optional<std::string>& text :
         {std::optional<std::string>(), std::optional<std::string>(" \n\t")}) {
        ClipboardItem item = f.addText("placeholder");
        // Only this copy is changed; the history keeps its placeholder. Neither a missing text nor
        // one that trims to nothing may create an item or be marked as saved.
        item.text = text;
        f.recap().saveSuggestion(WeeklyRecap::UsedItem{item, 5});
    }
    EXPECT_EQ(f.history().savedItemCount(), 0);
    EXPECT_TRUE(f.recap().recap()->savedIDs.empty());
}

TEST(RecapStateTest, DismissedSuggestionsAreNotSuggestedAgainUpToTheLastTwoHundred) {
    RecapFixture f;
    const auto first = f.used("git rebase -i HEAD~3", 6);
    f.model().recapState().open();
    f.recap().dismissSuggestion(QString::fromStdString(first.id));
    // The dismissal takes effect in the open recap and in a newly built one, so it is stored as
    // well as shown.
    EXPECT_TRUE(f.recap().recap()->suggestions.empty());
    EXPECT_TRUE(f.recap().build(f.clock.now()).suggestions.empty());

    // These ids belong to no item and are stored all the same. They make 201 dismissals, so the
    // oldest is dropped and the list starts with other-0. The first text is thereby forgotten as
    // dismissed and is suggested again.
    for (int i = 0; i < 200; ++i) f.recap().dismissSuggestion(QStringLiteral("other-%1").arg(i));
    const QStringList kept = *f.defaults.stringListValue("recap.dismissedSuggestions");
    EXPECT_EQ(kept.size(), 200);
    EXPECT_EQ(kept.front(), "other-0");
    EXPECT_EQ(f.ids(f.recap().build(f.clock.now()).suggestions), (std::vector{first.id}));
}

// The recap shows an item as the palette's list does: an address or a
// token reads as itself, so that a suggestion says what it would save.
TEST(RecapStateTest, TheShownTextIsWhatTheListShows) {
    const std::string token = "ghp_" + std::string(30, 'a') + "1B2c3D4e5F6g";
    for (const std::string& text :
         {std::string("npm run build"), std::string("write to maria.garcia@northwind-traders.com"),
          "export GITHUB_TOKEN=" + token, std::string(230, 'x') + " " + token}) {
        SCOPED_TRACE(text);
        const ClipboardItem item = ClipboardItem::textItem(text, std::nullopt, std::nullopt, {});
        EXPECT_EQ(RecapState::shownText(item), displayTitle(item));
        // Comparing with the item's own preview as well catches a change made alike in both
        // functions, which the line above would let through.
        EXPECT_EQ(RecapState::shownText(item).toStdString(), item.preview);
    }
}
