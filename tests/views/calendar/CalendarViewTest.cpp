#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStackedWidget>
#include <QToolButton>

#include <gtest/gtest.h>
#include <ostream>

#include "support/qt/PaletteFixture.h"
#include "support/qt/RealSize.h"
#include "views/calendar/CalendarDetail.h"
#include "views/calendar/CalendarEventList.h"
#include "views/calendar/CalendarTestEvents.h"
#include "views/calendar/CalendarView.h"
#include "views/calendar/EventRow.h"
#include "views/panel/PaletteColumn.h"

namespace palettetest {
namespace {

using namespace calendartest;

struct Tab {
    Tab() {
        QLocale::setDefault(usEnglish);
        f.calendar.setTimeZoneID("Europe/Dublin");
        view.resize(760, 400);
        view.show();
    }
    PaletteFixture f;
    CalendarView view{f.model().calendarTab(), f.calendar, f.clock, usEnglish};
};

TEST(CalendarViewTest, SetupThenConnectThenTheWeek) {
    Tab t;
    EXPECT_EQ(t.view.shownPanel(), CalendarView::Panel::setup);
    t.view.button("Open Calendar Settings")->click();
    EXPECT_EQ(t.f.model().overlay(), PaletteOverlay::settings);
    EXPECT_EQ(t.f.model().settings().section(), SettingsSection::calendar);

    t.f.calendar.setSignInConfigured(true);
    t.view.hide();
    t.view.show();
    EXPECT_EQ(t.view.shownPanel(), CalendarView::Panel::connect);
    t.view.button("Connect Google Account")->click();
    EXPECT_EQ(t.f.calendar.signIns, 1);
    t.f.calendar.setSigningIn(true);
    EXPECT_FALSE(t.view.button("Connect Google Account")->isVisible());
    t.view.button("Cancel")->click();
    EXPECT_FALSE(t.f.calendar.isSigningIn());

    t.f.calendar.setAccounts({"ann@example.org"});
    EXPECT_EQ(t.view.shownPanel(), CalendarView::Panel::week);
}

TEST(CalendarViewTest, WhenNoBrowserOpenedTheConnectPanelOffersTheAddressToCopy) {
    Tab t;
    t.f.calendar.setSignInConfigured(true);
    t.view.hide();
    t.view.show();
    t.f.calendar.setSigningIn(true);
    auto* address = t.view.findChild<QLineEdit*>("signInPage");
    ASSERT_TRUE(address);
    EXPECT_FALSE(address->isVisible());
    const QUrl page("http://127.0.0.1:9/o/oauth2/v2/auth?state=s&client_id=c");
    t.f.calendar.setUnopenedSignInPage(page);
    EXPECT_TRUE(address->isVisible());
    EXPECT_EQ(address->text(), page.toString(QUrl::FullyEncoded));
    EXPECT_TRUE(address->isReadOnly());
    bool toldBrowser = false;
    for (const QLabel* label : t.view.findChildren<QLabel*>())
        toldBrowser |= label->isVisible() && label->text().startsWith("Stashwell couldn't open your browser");
    EXPECT_TRUE(toldBrowser);
    // The sign-in's buttons have the one plain look Settings' buttons have,
    // in the panel's font, not the desktop's.
    for (const char* name : {"Copy Address", "Cancel"}) {
        QAbstractButton* button = t.view.button(name);
        ASSERT_TRUE(button) << name;
        EXPECT_EQ(button->font().family(), "Inter") << name;
        EXPECT_FALSE(button->styleSheet().isEmpty()) << "a desktop button: " << name;
    }
    QStringList copied;
    QObject::connect(&t.view, &CalendarView::copyRequested, [&](const QString& text) { copied << text; });
    t.view.button("Copy Address")->click();
    EXPECT_EQ(copied, QStringList{page.toString(QUrl::FullyEncoded)});

    t.f.calendar.setSigningIn(false);  // the sign-in ended: nothing left to open
    EXPECT_FALSE(t.f.calendar.unopenedSignInPage().has_value());
    EXPECT_FALSE(address->isVisible());
}

TEST(CalendarViewTest, ToolbarPagesWeeksSwitchesModesAndZones) {
    Tab t;
    t.f.calendar.setAccounts({"ann@example.org"});
    EXPECT_EQ(t.view.weekTitle(), "This week");
    EXPECT_FALSE(t.view.button("Today")->isVisible());
    t.view.button("Next week")->click();
    EXPECT_EQ(t.view.weekTitle(), "Next week");
    EXPECT_TRUE(t.view.button("Today")->isVisible());
    t.view.button("Today")->click();
    EXPECT_EQ(t.f.calendar.weekOffset(), 0);
    t.view.button("Previous week")->click();
    EXPECT_EQ(t.view.weekTitle(), "Last week");

    EXPECT_EQ(t.view.shownMode(), CalendarView::Mode::grid);
    t.f.calendar.setViewMode(CalendarViewMode::list);
    EXPECT_EQ(t.view.shownMode(), CalendarView::Mode::list);

    // The zone menu: the computer's zone, the common zones, the second zone, settings.
    QMenu* menu = t.view.zoneMenu();
    emit menu->aboutToShow();
    const QList<QAction*> actions = menu->actions();
    EXPECT_TRUE(actions.first()->text().startsWith("Computer's time zone \u00b7 "));
    EXPECT_EQ(actions.last()->text(), "More time zones in Settings\u2026");
    for (QAction* action : actions)
        if (action->text().startsWith("Tokyo")) action->trigger();
    EXPECT_EQ(t.f.calendar.timeZoneID(), "Asia/Tokyo");
    EXPECT_EQ(t.view.zoneButton()->toolTip(), "Times are shown in Tokyo (JST, UTC+9)");
}

TEST(CalendarViewTest, ReconnectBannerNamesOneAccountOrCountsThem) {
    Tab t;
    t.f.calendar.setAccounts({"ann@example.org", "bo@example.org", "cy@example.org"});
    EXPECT_EQ(t.view.reconnectMessage(), "");
    t.f.calendar.setNeedsReconnect({"bo@example.org"});
    EXPECT_EQ(t.view.reconnectMessage(), "bo@example.org needs to reconnect");
    t.f.calendar.setNeedsReconnect({"ann@example.org", "bo@example.org", "cy@example.org"});
    EXPECT_EQ(t.view.reconnectMessage(), "3 accounts need to reconnect");
    t.view.button("Reconnect")->click();
    EXPECT_EQ(t.f.calendar.signIns, 1);
}

TEST(CalendarViewTest, TheListGroupsByDaySelectsJoinsAndSaysWhenEmpty) {
    Tab t;
    t.f.calendar.setAccounts({"ann@example.org"});
    t.f.calendar.setViewMode(CalendarViewMode::list);
    t.f.calendar.setLoading(true);
    EXPECT_TRUE(t.view.list().showsSpinner());  // the week's first load
    t.f.calendar.setLoading(false);
    t.f.calendar.setLastUpdated(t.f.clock.now());
    EXPECT_EQ(t.view.list().emptyMessage(), "No meetings this week");

    const QDateTime now = t.f.clock.now();
    CalendarEvent call = meeting("Standup", now.addSecs(3600), 15);
    call.meeting = MeetingLink{QUrl("https://zoom.us/j/1"), MeetingLink::Provider::zoom};
    t.f.calendar.setEvents(
        {call, meeting("Review", now.addDays(1), 60), meeting("Retro", now.addSecs(7200), 60)});
    EXPECT_EQ(t.view.list().dayTitles(), QStringList({"Today", "Tomorrow"}));
    const QList<EventRow*> rows = t.view.list().rows();
    ASSERT_EQ(rows.size(), 3);
    emit rows[2]->clicked();
    EXPECT_EQ(t.f.model().calendarTab().selectedEventID(), QString("Review"));
    EXPECT_FALSE(t.view.detail().isEmpty());
    emit rows[0]->doubleClicked();
    EXPECT_EQ(t.f.model().calendarTab().selectedEventID(), QString("Standup"));
    EXPECT_EQ(t.f.commandNames(), QStringList({"joinMeeting", "hide"}));

    t.f.model().calendarTab().setQuery("standup meeting");
    EXPECT_EQ(t.view.list().emptyMessage(), "No meetings match \u201cstandup meeting\u201d");
}

TEST(CalendarViewTest, TheCalendarScopeShowsTheTabInThePalette) {
    PaletteFixture f;
    f.calendar.setAccounts({"ann@example.org"});
    f.calendar.setEvents({meeting("Standup", f.clock.now().addSecs(3600), 15)});
    PaletteColumn column(f.model(), f.viewServices());
    column.resize(760, 480);
    column.show();
    f.show();
    f.model().search().setScope(PaletteScope::calendar);
    f.settle();
    EXPECT_EQ(column.shownContent(), PaletteColumn::Content::calendar);
    auto* view = column.findChild<CalendarView*>();
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(f.model().calendarTab().selectedEventID(), QString("Standup"));
    f.press("return");
    EXPECT_TRUE(f.commands.empty());  // no link and no page: nothing to open
}

// The set-up and connect panels, and the connect panel while a sign-in
// waits for a page no browser opened, whole at the panel's size.
TEST(CalendarViewTest, TheSetupAndConnectPanelsShowTheirTextsWholeInThePanel) {
    enum class State { setup, connect, noBrowser };
    for (bool dark : {false, true}) {
        for (State state : {State::setup, State::connect, State::noBrowser}) {
            const char* names[] = {", setup", ", connect", ", no browser"};
            SCOPED_TRACE(std::string(dark ? "dark" : "light") + names[int(state)]);
            PaletteFixture f;
            f.calendar.setSignInConfigured(state != State::setup);
            // A sign-in clears the error as it starts.
            if (state != State::noBrowser)
                f.calendar.setErrorMessage(
                    QString("Couldn't reach Google Calendar. Check your connection and try "
                            "again."));
            if (state == State::noBrowser) {
                f.calendar.setSigningIn(true);
                f.calendar.setUnopenedSignInPage(
                    QUrl("https://accounts.google.com/o/oauth2/v2/auth?client_id=184302-desktop.apps."
                         "googleusercontent.com&redirect_uri=http%3A%2F%2F127.0.0.1%3A41234&state=s"));
            }
            PanelAtRealSize shown(f.model(), f.viewServices(), dark);
            f.show();
            f.model().search().setScope(PaletteScope::calendar);
            f.settle();
            PanelAtRealSize::settle();
            auto* view = shown.panel->findChild<CalendarView*>();
            ASSERT_TRUE(view);
            ASSERT_TRUE(view->isVisible());
            EXPECT_EQ(view->shownPanel(),
                      state == State::setup ? CalendarView::Panel::setup : CalendarView::Panel::connect);
            EXPECT_EQ(cutTexts(*view), QStringList());
            const char* control[] = {"Open Calendar Settings", "Connect Google Account", "Copy Address"};
            QAbstractButton* button = view->button(control[int(state)]);
            ASSERT_TRUE(button);
            EXPECT_TRUE(button->isVisible());
            QWidget* panel = button->parentWidget();
            while (panel->parentWidget() && !qobject_cast<QStackedWidget*>(panel->parentWidget()))
                panel = panel->parentWidget();
            EXPECT_EQ(overlappingChildren(*panel), QStringList());
            if (state == State::noBrowser) {
                EXPECT_TRUE(reachableWhole(*button));
                EXPECT_TRUE(reachableWhole(*view->button("Cancel")));
            }
        }
    }
}

}  // namespace
}  // namespace palettetest
