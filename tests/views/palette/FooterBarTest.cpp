/*
 * Tests the bar at the bottom of the palette: the count, the key hints, the toast and the time
 * saved. PaletteColumn::footerSources gives the bar the models it reads, and connectFooter wires
 * what it asks for, such as the recap, back to the palette. The hints depend on the scope, the
 * selection, the query and whether pasting is possible, and are compared as one line of text. A
 * toast hides the count and the time saved until it has gone. Fades and counting are set to 0 ms
 * where only the end state matters; the colour tests read pixels from a grab of the window.
 */
#include <QAbstractButton>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "support/qt/ContrastRatio.h"
#include "support/qt/PaletteFixture.h"
#include "support/qt/RealSize.h"
#include "views/footer/FooterBar.h"
#include "views/footer/TimeSavedLabel.h"
#include "views/kit/ElidedLabel.h"
#include "views/kit/FadeTransition.h"
#include "views/kit/KeyHint.h"
#include "views/kit/Theme.h"
#include "views/panel/PaletteColumn.h"

namespace palettetest {
namespace {

using Hint = FooterBar::Hint;
const QStringList enter{"↩"};
const QStringList copyKeys{"Ctrl", "C"};
const QStringList actions{"Ctrl", "K"};
// A hint with neither label nor keys stands for the dividing line between two hints.
const Hint separator{};

// A ten-minute meeting without a link. Tests that need a link add one themselves.
CalendarEvent event(const QString& id, const QDateTime& start) {
    CalendarEvent event;
    event.id = id;
    event.title = QStringLiteral("Meeting");
    event.start = start;
    event.end = start.addSecs(600);
    return event;
}

// Joins the hints into one readable line, with a bar for each separator, so that a failed check
// shows the whole row: {"Copy", Ctrl C}, separator, {"Actions", Ctrl K} becomes "Copy Ctrl+C, |,
// Actions Ctrl+K".
QString labels(const QList<Hint>& hints) {
    QStringList parts;
    for (const Hint& hint : hints)
        parts.append(hint.isSeparator() ? QStringLiteral("|") : hint.label + " " + keyHintText(hint.keys));
    return parts.join(QStringLiteral(", "));
}

// Holds one footer that is wired and on screen before the palette is shown, so each test sees it
// follow the model. Fades are off, which makes a toast appear and go without steps in between. The
// order of the members matters: the footer is built from the fixture's models and must be
// destroyed before them.
struct FooterBarTest : ::testing::Test {
    FooterBarTest() {
        PaletteColumn::connectFooter(footer, f.model());
        footer.setFadeMilliseconds(0);
        footer.resize(760, FooterBar::barHeight);
        footer.show();
    }
    // Pasting into another application needs both the permission and the preference, so tests set
    // the two together. They are set before the palette is shown with the application that was in
    // front.
    void showWith(bool trusted, bool autoPaste, std::optional<RunningApplication> front = std::nullopt) {
        f.desktop.trusted = trusted;
        f.prefs.set(pref::autoPaste, autoPaste);
        f.show(front);
    }

    PaletteFixture f;
    FooterBar footer{PaletteColumn::footerSources(f.model(), f.viewServices()), f.timeSaved};
};

TEST_F(FooterBarTest, CountsTheWholeHistoryInPlainDigits) {
    struct {
        int items;
        QString text;
    } cases[] = {{0, "0 items"}, {1, "1 item"}, {2, "2 items"}, {1234, "1234 items"}};
    for (const auto& c : cases) {
        // A new fixture for each count, since the shared one already has a footer and its history
        // would grow from case to case.
        PaletteFixture fixture;
        for (int i = 0; i < c.items; ++i) fixture.addText("copy " + std::to_string(i), i);
        fixture.show();
        FooterBar bar(PaletteColumn::footerSources(fixture.model(), fixture.viewServices()),
                      fixture.timeSaved);
        // No count until the history is counted, off the main thread.
        EXPECT_EQ(bar.countShown(), "");
        fixture.settle();
        EXPECT_EQ(bar.countShown(), c.text);
    }
}

TEST_F(FooterBarTest, CountTextFollowsTheScope) {
    f.addText("one");
    f.addText("two", 1);
    f.addSaved(marrowdeck::SavedKind::email, "a@example.com");
    f.grantReminders();
    f.reminders.add("buy milk");
    // The id is kept so that this reminder can be marked done; "2 reminders" below then counts the
    // two of three that are still open.
    const auto done = f.reminders.add("call mum");
    f.settle();
    f.reminders.toggleDone(*done);
    f.reminders.add("water plants");
    f.settle();
    f.show();
    f.settle();

    // The text and images scopes give the count of the whole history, so "2 items" stands even
    // under images, where neither item belongs. The calendar has a count only with an account
    // connected; without one the word "Calendar" takes its place.
    struct {
        PaletteScope scope;
        QStringList accounts;
        int events;
        QString text;
    } cases[] = {
        {PaletteScope::all, {}, 0, "2 items"},
        {PaletteScope::text, {}, 0, "2 items"},
        {PaletteScope::images, {}, 0, "2 items"},
        {PaletteScope::saved, {}, 0, "1 saved"},
        {PaletteScope::reminders, {}, 0, "2 reminders"},
        {PaletteScope::calendar, {}, 0, "Calendar"},
        {PaletteScope::calendar, {"me@example.com"}, 1, "1 meeting"},
        {PaletteScope::calendar, {"me@example.com"}, 3, "3 meetings"},
    };
    for (const auto& c : cases) {
        f.calendar.setAccounts(c.accounts);
        QList<CalendarEvent> events;
        for (int i = 0; i < c.events; ++i) events.append(event(QString::number(i), f.clock.now()));
        f.calendar.setEvents(events);
        f.model().search().setScope(c.scope);
        EXPECT_EQ(footer.countShown(), c.text) << rawValue(c.scope).toStdString();
    }
}

TEST_F(FooterBarTest, ItemHintsFollowPastingAndTheTargetApplication) {
    f.addText("hello");
    // Without the permission or without the preference, Return can only copy. The separate copy
    // hint then goes, as it would say the same thing twice.
    struct {
        bool trusted;
        bool autoPaste;
        std::optional<QString> app;
        QString hints;
    } cases[] = {
        {true, true, "Firefox", "Paste to Firefox ↩, |, Copy Ctrl+C, |, Actions Ctrl+K"},
        {true, true, std::nullopt, "Paste to App ↩, |, Copy Ctrl+C, |, Actions Ctrl+K"},
        {false, true, "Firefox", "Copy ↩, |, Actions Ctrl+K"},
        {true, false, "Firefox", "Copy ↩, |, Actions Ctrl+K"},
    };
    for (const auto& c : cases) {
        std::optional<RunningApplication> front;
        // The display name is what the hint must show, not the lower-case identifier before it.
        if (c.app) front = RunningApplication{1, "firefox", *c.app, "Firefox", 7};
        showWith(c.trusted, c.autoPaste, front);
        EXPECT_EQ(labels(footer.hintsShown()), c.hints) << c.hints.toStdString();
    }
}

TEST_F(FooterBarTest, WithoutSelectionOnlyNewAndActions) {
    f.show();
    ASSERT_FALSE(f.model().search().selectedIndex());
    // Compared as a list rather than as text, to pin down the separator that stays in front when
    // nothing comes before it.
    EXPECT_EQ(footer.hintsShown(), (QList<Hint>{separator, {"Actions", actions}}));
    f.model().search().setScope(PaletteScope::saved);
    // The saved scope can add an item with nothing selected, so its own hint fills the place
    // before the separator.
    EXPECT_EQ(labels(footer.hintsShown()), "New Ctrl+N, |, Actions Ctrl+K");
}

TEST_F(FooterBarTest, AFolderRowOffersToOpenIt) {
    f.addFolder("Work");
    f.show();
    f.model().search().setScope(PaletteScope::folders);
    ASSERT_TRUE(f.model().search().selectedIndex());
    EXPECT_EQ(labels(footer.hintsShown()), "Open Folder ↩, |, Actions Ctrl+K");
}

TEST_F(FooterBarTest, ATypedTimeShowsTheTimeHintsAndWeekOnlyWithAnAccount) {
    f.addText("hello");
    showWith(true, true);
    f.model().search().setQuery("3pm EST");
    // The hints below depend on the query being read as a time; if it were not, they would be
    // those of the selected item.
    ASSERT_TRUE(f.model().search().timeConversion());
    EXPECT_EQ(labels(footer.hintsShown()), "Paste Time ↩, |, Copy Ctrl+C");
    // No new query follows: the footer must react to the account by itself, and to the preference
    // below as well.
    f.calendar.setAccounts({"me@example.com"});
    EXPECT_EQ(labels(footer.hintsShown()), "Paste Time ↩, |, Copy Ctrl+C, |, Week Ctrl+←→");
    f.prefs.set(pref::autoPaste, false);
    EXPECT_EQ(labels(footer.hintsShown()), "Copy Time ↩, |, Copy Ctrl+C, |, Week Ctrl+←→");
}

TEST_F(FooterBarTest, CalendarHints) {
    f.show();
    f.model().search().setScope(PaletteScope::calendar);
    EXPECT_EQ(labels(footer.hintsShown()), "Open Settings ↩");
    // With sign-in configured, Return can connect an account; until then the only way on is
    // through the settings.
    f.calendar.setSignInConfigured(true);
    EXPECT_EQ(labels(footer.hintsShown()), "Connect Google ↩");

    f.calendar.setAccounts({"me@example.com"});
    // Clears the selection after connecting. Without an event there is nothing to join, open or
    // copy, so the row is empty, separators included.
    f.model().calendarTab().select(std::nullopt);
    EXPECT_EQ(labels(footer.hintsShown()), "");

    struct {
        std::optional<MeetingLink::Provider> provider;
        QString first;
    } cases[] = {
        {std::nullopt, "Open in Calendar"},           {MeetingLink::Provider::meet, "Join Google Meet"},
        {MeetingLink::Provider::zoom, "Join Zoom"},   {MeetingLink::Provider::teams, "Join Microsoft Teams"},
        {MeetingLink::Provider::webex, "Join Webex"}, {MeetingLink::Provider::other, "Join Video call"},
    };
    for (const auto& c : cases) {
        CalendarEvent standUp = event("e1", f.clock.now().addSecs(600));
        // Only the first case leaves the event without a link. Its first hint then opens the event
        // in the calendar, while the hint for copying a link stays in the row.
        if (c.provider) standUp.meeting = MeetingLink{QUrl("https://example.com/call"), *c.provider};
        f.calendar.setEvents({standUp});
        f.model().calendarTab().select(QStringLiteral("e1"));
        EXPECT_EQ(labels(footer.hintsShown()), c.first + " ↩, |, Copy Link Ctrl+C, |, Week Ctrl+←→");
    }
}

TEST_F(FooterBarTest, ReminderHints) {
    f.grantReminders();
    const QString id = *f.reminders.add("buy milk");
    // Lets the new reminder reach the model before it is selected by its id.
    f.settle();
    f.show();
    f.model().search().setScope(PaletteScope::reminders);
    f.model().remindersTab().select(id);
    EXPECT_EQ(labels(footer.hintsShown()), "Mark Done ↩, |, Edit Ctrl+E");
    // The selection does not change here, only the reminder's state, and the hint must turn round
    // with it.
    f.reminders.toggleDone(id);
    EXPECT_EQ(labels(footer.hintsShown()), "Mark Not Done ↩, |, Edit Ctrl+E");

    f.model().search().setQuery(" \t ");
    // Selected again after the query was set, so that this check is about the blank query and not
    // about a lost selection.
    f.model().remindersTab().select(id);
    EXPECT_EQ(labels(footer.hintsShown()), "Mark Not Done ↩, |, Edit Ctrl+E") << "spaces only add nothing";
    // Text in the field becomes a new reminder on Return, which takes precedence over the existing
    // one.
    f.model().search().setQuery("water plants");
    EXPECT_EQ(labels(footer.hintsShown()), "Add Reminder ↩");

    f.model().search().setQuery(QString());
    // While a reminder is being edited, Return saves it, and no other hint is offered.
    f.model().remindersTab().beginEdit(id);
    EXPECT_EQ(labels(footer.hintsShown()), "Save ↩");
}

// Under a minute saved the label is empty: its button is no control at all
// until there is a total to click on.
TEST_F(FooterBarTest, TheTimeSavedIsAControlOnlyOnceThereIsATotal) {
    f.addText("hello");
    f.show();
    EXPECT_TRUE(footer.timeSavedButton().isHidden());
    f.timeSaved.record(TimeSavedTracker::Event::smartAction, {});
    EXPECT_TRUE(footer.timeSavedButton().isHidden()) << "45 s is under a minute";
    // The second action brings the total to 90 s, past the first minute.
    f.timeSaved.record(TimeSavedTracker::Event::smartAction, {});
    EXPECT_FALSE(footer.timeSavedButton().isHidden());
    EXPECT_GT(footer.timeSavedButton().sizeHint().width(), 0);
}

TEST_F(FooterBarTest, AToastTakesThePlaceOfTheCountUntilItClears) {
    f.addText("hello");
    // Two actions give 90 s, so the time saved is visible and the toast has something to hide.
    f.timeSaved.record(TimeSavedTracker::Event::smartAction, {});
    f.timeSaved.record(TimeSavedTracker::Event::smartAction, {});
    f.show();
    f.settle();
    EXPECT_EQ(footer.countShown(), "1 item");
    EXPECT_FALSE(footer.timeSavedButton().isHidden());

    // The tags must come through unchanged: folder names are the user's and are not markup.
    f.model().status().showToast("Saved to <b>Work</b>");
    EXPECT_EQ(footer.toastShown(), "Saved to <b>Work</b>");
    EXPECT_EQ(footer.countShown(), "");
    EXPECT_TRUE(footer.timeSavedButton().isHidden());

    // A tenth of a second past the toast's time, to be clear of the moment at which it ends.
    f.settle(PaletteStatus::toastSeconds + 0.1);
    EXPECT_EQ(footer.toastShown(), "");
    EXPECT_EQ(footer.countShown(), "1 item");
    EXPECT_FALSE(footer.timeSavedButton().isHidden());
}

TEST_F(FooterBarTest, TheToastRisesFromTheBottomEdgeAsItFadesInAndSinksBackAsItGoes) {
    f.addText("hello");
    f.show();
    // Brings back the real fade for this test, since at 0 ms there would be no start state to look
    // at.
    footer.setFadeMilliseconds(defaultFadeMilliseconds);
    f.model().status().showToast("Copied");
    QWidget& toast = footer.toast();
    EXPECT_FALSE(toast.isHidden());
    ASSERT_TRUE(isFading(toast));
    const FadeState start = fadeState(toast);
    EXPECT_EQ(start.opacity, 0);
    EXPECT_EQ(start.scale, 1);
    // Its top starts at the bar's bottom edge.
    EXPECT_EQ(FooterBar::barHeight / 2.0 - toast.sizeHint().height() / 2.0 + start.drop,
              FooterBar::barHeight);

    f.settle(PaletteStatus::toastSeconds + 0.1);
    ASSERT_TRUE(isFading(toast));
    // The way out begins from the resting place, fully opaque and with no drop left, so the toast
    // does not jump as it starts to sink.
    EXPECT_EQ(fadeState(toast).opacity, 1);
    EXPECT_EQ(fadeState(toast).drop, 0);
    EXPECT_TRUE(footer.timeSavedButton().isHidden()) << "the count returns once the toast has gone";

    footer.setFadeMilliseconds(0);
    // A new toast shown while the old one is leaving must stop that fade and stand at full opacity
    // at once.
    f.model().status().showToast("Saved");
    EXPECT_FALSE(isFading(toast));
    EXPECT_EQ(fadeState(toast).opacity, 1);
    EXPECT_EQ(footer.toastShown(), "Saved");
}

TEST_F(FooterBarTest, TheTimeSavedLabelOpensTheRecap) {
    // 16 actions of 45 s make 12 minutes, enough for the label to be shown and clicked.
    for (int i = 0; i < 16; ++i) f.timeSaved.record(TimeSavedTracker::Event::smartAction, {});
    f.show();
    ASSERT_FALSE(f.model().overlay());
    QTest::mouseClick(&footer.timeSavedButton(), Qt::LeftButton);
    EXPECT_EQ(f.model().overlay(), PaletteOverlay::recap);
}

TEST(FooterBarSignalTest, TheTimeSavedLabelAsksForTheRecapOfWhoeverBuiltTheFooter) {
    PaletteFixture f;
    for (int i = 0; i < 16; ++i) f.timeSaved.record(TimeSavedTracker::Event::smartAction, {});
    f.show();
    FooterBar footer(PaletteColumn::footerSources(f.model(), f.viewServices()), f.timeSaved);
    footer.show();
    QSignalSpy recap(&footer, &FooterBar::recapRequested);
    QTest::mouseClick(&footer.timeSavedButton(), Qt::LeftButton);
    EXPECT_EQ(recap.count(), 1);
    // The footer only emits the signal. The recap opens in the test above because connectFooter
    // was called there.
    EXPECT_FALSE(f.model().overlay()) << "nothing wired: no recap";
}

// The palette window's colours in an appearance, as the panel sets them: the
// button roles are left as the desktop has them.
QPalette windowPalette(bool dark) {
    QPalette palette;
    palette.setColor(QPalette::Window, Theme::forDark(dark).solidPanel());
    palette.setColor(QPalette::WindowText, dark ? QColor(236, 236, 238) : QColor(29, 29, 31));
    return palette;
}

// The colour of a label's text as drawn: of its pixels, the one farthest
// from the background.
QColor inkOf(QWidget& window, const QWidget& label) {
    // The label's position in the window is used directly as a position in the image, which holds
    // while one logical pixel is one image pixel.
    const QImage image = window.grab().toImage();
    const QColor ground = window.palette().color(QPalette::Window);
    const QRect area(label.mapTo(&window, QPoint(0, 0)), label.size());
    // Starts from the background, so a label with nothing drawn returns the background itself and
    // fails a check of contrast or lightness.
    QColor ink = ground;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // Distance is measured in lightness and in both directions, so it works for light text
            // on dark and dark text on light. The farthest pixel is the core of a stroke, where
            // smoothing has mixed in the least background.
            if (std::abs(pixel.lightness() - ground.lightness()) >
                std::abs(ink.lightness() - ground.lightness()))
                ink = pixel;
        }
    return ink;
}

// Finds a label by the exact text the user would read. Hidden labels are skipped, as they leave no
// pixels, and null is returned if none matches, so callers must check.
QLabel* labelReading(const QWidget& window, const QString& text) {
    for (QLabel* label : window.findChildren<QLabel*>())
        if (label->text() == text && label->isVisible()) return label;
    return nullptr;
}

// A colour with alpha laid over an opaque ground.
int lightnessOver(const QColor& color, const QColor& ground) {
    // An average weighted by alpha: lightness 200 at alpha 0.5 over a ground of 40 gives 200 × 0.5
    // + 40 × 0.5 = 120.
    const double a = color.alphaF();
    return int(std::lround(color.lightness() * a + ground.lightness() * (1 - a)));
}

TEST(FooterBarColoursTest, TheTimeSavedTextAndTheCountTakeTheAppearancesColours) {
    struct {
        bool dark;
        // Whether the footer is created inside a window that has its palette already, or is moved
        // in first and sees the palette change afterwards. The second way fails if colours are
        // taken once, at construction.
        bool builtInside;
    } cases[] = {{true, true}, {true, false}, {false, true}, {false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.dark ? "dark" : "light") +
                     (c.builtInside ? ", built inside" : ", moved in"));
        PaletteFixture f;
        f.addText("hello");
        // 20 smart actions of 45 s: 15 minutes.
        for (int i = 0; i < 20; ++i) f.timeSaved.record(TimeSavedTracker::Event::smartAction, {});
        f.show();
        f.settle();
        // Declared after the fixture and so destroyed before it. The footer is the window's child
        // by then in both cases and goes with it, while the models it reads still exist.
        QWidget window;
        // Fills the window with its palette colour, which is the ground the text colours are
        // measured against.
        window.setAutoFillBackground(true);
        window.resize(760, FooterBar::barHeight);
        FooterBar* footer = nullptr;
        if (c.builtInside) {
            window.setPalette(windowPalette(c.dark));
            footer = new FooterBar(PaletteColumn::footerSources(f.model(), f.viewServices()), f.timeSaved,
                                   &window);
        } else {
            footer = new FooterBar(PaletteColumn::footerSources(f.model(), f.viewServices()), f.timeSaved);
            footer->setParent(&window);
            window.setPalette(windowPalette(c.dark));
        }
        footer->setFadeMilliseconds(0);
        footer->resize(window.size());
        window.show();

        const Theme& theme = Theme::forDark(c.dark);
        // Checked first, since a wrong appearance would make every colour below fail without
        // saying why.
        ASSERT_TRUE(Theme::of(footer->timeSavedLabel()).isDark() == c.dark);
        const QColor ground = window.palette().color(QPalette::Window);
        struct {
            QString text;
            QColor color;
        } texts[] = {
            {"15 min", theme.primary()}, {"saved", theme.secondary()}, {"1 item", theme.secondary()}};
        for (const auto& t : texts) {
            const QLabel* label = labelReading(window, t.text);
            ASSERT_TRUE(label) << t.text.toStdString();
            // The tolerance of 14 allows for smoothing: thin strokes may have no pixel in the full
            // text colour.
            EXPECT_NEAR(inkOf(window, *label).lightness(), lightnessOver(t.color, ground), 14)
                << t.text.toStdString();
        }
    }
}

TEST(FooterBarToastTest, AFailureShowsAWarningWhereASuccessShowsTheCheckMark) {
    for (bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        PaletteFixture f;
        // The whole panel is used here and not a bare footer, so the contrast is measured on the
        // background the palette really gives the bar.
        PanelAtRealSize shown(f.model(), f.viewServices(), dark);
        f.show();
        auto* footer = shown.panel->findChild<FooterBar*>();
        ASSERT_TRUE(footer);
        footer->setFadeMilliseconds(0);
        f.model().status().showToast("Renamed");
        EXPECT_EQ(footer->toastSymbolShown(), "checkmark.circle.fill");
        // The symbol carries the kind; the words read on the bar in both.
        auto* text = footer->toast().findChild<ElidedLabel*>();
        ASSERT_TRUE(text);
        EXPECT_EQ(text->text(), "Renamed");
        const QColor ground = footer->window()->palette().color(QPalette::Window);
        EXPECT_GE(testsupport::contrastRatio(inkOf(*footer->window(), *text), ground), 4.5);

        // A failure reported in the middle of a success's time replaces it.
        f.model().status().showToast("Couldn't save your edit", ToastKind::failure);
        EXPECT_EQ(footer->toastShown(), "Couldn't save your edit");
        EXPECT_EQ(footer->toastSymbolShown(), "exclamationmark.triangle.fill");
        EXPECT_GE(testsupport::contrastRatio(inkOf(*footer->window(), *text), ground), 4.5);

        // Both the text and its kind must be compared when a toast is replaced; going by the text
        // alone would leave the warning in place.
        f.model().status().showToast("Couldn't save your edit");
        EXPECT_EQ(footer->toastSymbolShown(), "checkmark.circle.fill") << "the same text, now a success";
        f.settle(PaletteStatus::toastSeconds + 0.1);
        // An empty name means that no toast is shown, so the symbol does not outlive its message.
        EXPECT_EQ(footer->toastSymbolShown(), "");
    }
}

TEST(TimeSavedLabelTest, ShowsNothingUnderAMinuteAndTheDurationAbove) {
    PaletteFixture f;
    TimeSavedLabel label(f.timeSaved);
    label.setCountMilliseconds(0);
    // duration() gives no value under a minute, where the text shown is empty and the label takes
    // no width, so it leaves no gap in the bar.
    EXPECT_EQ(label.duration(), std::nullopt);
    EXPECT_EQ(label.durationShown(), "");
    EXPECT_EQ(label.sizeHint().width(), 0);

    // 16 smart actions of 45 s: 12 minutes.
    for (int i = 0; i < 16; ++i) f.timeSaved.record(TimeSavedTracker::Event::smartAction, {});
    EXPECT_EQ(label.durationShown(), "12 min");
    EXPECT_GT(label.sizeHint().width(), 0);
    EXPECT_EQ(label.accessibleName(), "About 12 min saved");
    // The tooltip lists each kind of event with its count and the seconds it stands for, so the
    // total can be worked out by hand: 16 × 45 s is 720 s.
    EXPECT_EQ(label.toolTip(),
              "Estimated time saved compared with doing it by hand:\nSmart actions: 16 × 45 s");
}

TEST(TimeSavedLabelTest, ANewTotalIsCountedToFromTheOneShown) {
    PaletteFixture f;
    TimeSavedLabel label(f.timeSaved);
    // Two smart actions of 45 s: the first minute appears at once, not counted to.
    f.timeSaved.record(TimeSavedTracker::Event::smartAction, {});
    f.timeSaved.record(TimeSavedTracker::Event::smartAction, {});
    EXPECT_FALSE(label.isCounting());
    // 90 s reads as "1 min": the part of a minute left over is dropped, not rounded up.
    EXPECT_EQ(label.durationShown(), "1 min");
    label.setCountMilliseconds(0);
    for (int i = 0; i < 14; ++i) f.timeSaved.record(TimeSavedTracker::Event::smartAction, {});
    // The 14 new actions and the first two make 16, which is 12 minutes. With counting at 0 ms the
    // label jumps there.
    EXPECT_EQ(label.durationShown(), "12 min");

    label.setCountMilliseconds(TimeSavedLabel::defaultCountMilliseconds);
    for (int i = 0; i < 4; ++i) f.timeSaved.record(TimeSavedTracker::Event::smartAction, {});
    // Four more actions bring the total to 20, or 15 minutes. The label now has two values: the
    // total, which is right at once, and the text on screen, which is still on its way.
    EXPECT_TRUE(label.isCounting());
    EXPECT_EQ(label.durationShown(), "12 min") << "the count starts from the total shown";
    EXPECT_EQ(label.duration(), "15 min");
    EXPECT_EQ(label.accessibleName(), "About 15 min saved") << "assistive tools read the total";

    label.setCountMilliseconds(0);
    f.timeSaved.record(TimeSavedTracker::Event::smartAction, {});
    f.timeSaved.record(TimeSavedTracker::Event::smartAction, {});
    // Recording with the duration at 0 must also end the count that was running, not just skip a
    // new one.
    EXPECT_FALSE(label.isCounting());
    // 22 actions make 990 s, or 16.5 minutes, and again the half is dropped.
    EXPECT_EQ(label.durationShown(), "16 min");
}

}  // namespace
}  // namespace palettetest
