#include "CalendarStates.h"

#include <QAbstractButton>
#include <QApplication>
#include <cstdio>
#include <ctime>

#include "foundation/PreferenceKeys.h"
#include "support/qt/PaletteFixture.h"
#include "support/qt/SettingsRig.h"

namespace screenshots {

using palettetest::PaletteFixture;
using stashwell::CalendarEvent;
using stashwell::CalendarInfo;
using stashwell::DisplayColor;
using stashwell::MeetingLink;

namespace {

const QTimeZone dublin("Europe/Dublin");
const QString work = QStringLiteral("maria.garcia@northwind-traders.com");
const QString home = QStringLiteral("maria.garcia.home@gmail.com");
const DisplayColor blue = DisplayColor::rgb(QColor(0x3f, 0x7b, 0xe8));
const DisplayColor green = DisplayColor::rgb(QColor(0x2e, 0x9e, 0x6a));
const DisplayColor purple = DisplayColor::rgb(QColor(0x8e, 0x5c, 0xd9));

// Monday 2 March 2026, the screenshots' working day.
QDateTime at(int day, int hour, int minute = 0) {
    return QDateTime(QDate(2026, 3, day), QTime(hour, minute), dublin);
}

CalendarEvent event(const QString& id, const QString& title, const QDateTime& start, int minutes,
                    const QString& account, const QString& calendarName, DisplayColor color) {
    CalendarEvent e;
    e.id = account + "/" + calendarName + "/" + id;
    e.title = title;
    e.start = start;
    e.end = start.addSecs(qint64(minutes) * 60);
    e.account = account;
    e.calendarName = calendarName;
    e.color = color;
    e.pageURL = QUrl("https://calendar.google.com/calendar/event?eid=" + id);
    return e;
}

CalendarEvent withCall(CalendarEvent e, MeetingLink::Provider provider, const QString& url) {
    e.meeting = MeetingLink{QUrl(url), provider};
    return e;
}

QList<CalendarEvent> aWeek() {
    QList<CalendarEvent> events;
    for (int day = 2; day <= 6; ++day)
        events.append(withCall(
            event(QString("standup%1").arg(day), "Team standup", at(day, 9, 30), 15, work, "Work", blue),
            MeetingLink::Provider::meet, "https://meet.google.com/kqz-trwm-pfa"));
    CalendarEvent review =
        withCall(event("review", "Design review: week grid", at(2, 11), 60, work, "Work", blue),
                 MeetingLink::Provider::meet, "https://meet.google.com/abc-defg-hij");
    review.attendeeCount = 6;
    review.organizer = "li.wei@northwind-traders.com";
    review.notes =
        "Walk through the new week grid and the list mode. Bring screenshots of the overlap cases.";
    events.append(review);
    CalendarEvent customer =
        withCall(event("customer", "Customer call: Contoso", at(2, 11, 30), 45, work, "Sales", purple),
                 MeetingLink::Provider::zoom, "https://zoom.us/j/81234567890");
    customer.attendeeCount = 3;
    events.append(customer);
    events.append(event("lunch", "Lunch with Sam", at(2, 13), 60, home, "Personal", green));
    events.append(withCall(event("planning", "Sprint planning", at(3, 14), 90, work, "Work", blue),
                           MeetingLink::Provider::teams,
                           "https://teams.microsoft.com/l/meetup-join/19%3ameeting"));
    events.append(event("dentist", "Dentist", at(4, 16, 30), 45, home, "Personal", green));
    events.append(withCall(event("oneonone", "1:1 with Li", at(5, 10), 30, work, "Work", blue),
                           MeetingLink::Provider::meet, "https://meet.google.com/xyz-abcd-efg"));
    events.append(withCall(event("allhands", "All hands", at(5, 10), 60, work, "Company", purple),
                           MeetingLink::Provider::zoom, "https://zoom.us/j/89876543210"));
    CalendarEvent offsite = event("offsite", "Team offsite", at(6, 0), 24 * 60, work, "Company", purple);
    offsite.isAllDay = true;
    events.append(offsite);
    std::stable_sort(events.begin(), events.end(),
                     [](const CalendarEvent& a, const CalendarEvent& b) { return a.start < b.start; });
    return events;
}

// The screenshots' working day in Dublin, with no banner.
void startTheDay(PaletteFixture& f) {
    qputenv("TZ", "Europe/Dublin");
    tzset();
    f.clock.wallStart_ = QDateTime(QDate(2026, 3, 2), QTime(10, 24), Qt::UTC);
    f.desktop.trusted = true;
    f.prefs.set(stashwell::pref::screenshotSetupDismissed, true);
}

// The address of a sign-in that no browser opened.
const QUrl unopenedSignInPage(
    "https://accounts.google.com/o/oauth2/v2/auth?response_type=code&client_id=184302-desktop.apps."
    "googleusercontent.com&redirect_uri=http://127.0.0.1:41234&scope=openid%20email&state=Zq3");

void connectedCalendar(PaletteFixture& f) {
    startTheDay(f);
    f.calendar.setSignInConfigured(true);
    f.calendar.setTimeZoneID("Europe/Dublin");
    f.calendar.setAccounts({work, home});
    f.calendar.setLastUpdated(f.clock.now());
    f.calendar.setEvents(aWeek());
    f.show();
}

}  // namespace

QList<PaletteState> calendarStates() {
    return {
        // No account, and no Google client to sign in with yet.
        {"calendar-setup",
         [](PaletteFixture& f) {
             startTheDay(f);
             f.show();
             f.model().search().setScope(stashwell::PaletteScope::calendar);
         }},
        {"calendar-connect",
         [](PaletteFixture& f) {
             startTheDay(f);
             f.calendar.setSignInConfigured(true);
             f.show();
             f.model().search().setScope(stashwell::PaletteScope::calendar);
         }},
        {"calendar-signing-in",
         [](PaletteFixture& f) {
             startTheDay(f);
             f.calendar.setSignInConfigured(true);
             f.calendar.setSigningIn(true);
             f.show();
             f.model().search().setScope(stashwell::PaletteScope::calendar);
         }},
        // A sign-in waiting for a page no browser opened.
        {"calendar-no-browser",
         [](PaletteFixture& f) {
             startTheDay(f);
             f.calendar.setSignInConfigured(true);
             f.calendar.setSigningIn(true);
             f.calendar.setUnopenedSignInPage(unopenedSignInPage);
             f.show();
             f.model().search().setScope(stashwell::PaletteScope::calendar);
         }},
        {"calendar-week",
         [](PaletteFixture& f) {
             connectedCalendar(f);
             f.model().search().setScope(stashwell::PaletteScope::calendar);
             f.settle();
             f.model().calendarTab().select(work + "/Work/review");
         }},
        {"calendar-list",
         [](PaletteFixture& f) {
             connectedCalendar(f);
             f.calendar.setViewMode(stashwell::CalendarViewMode::list);
             f.model().search().setScope(stashwell::PaletteScope::calendar);
             f.settle();
             f.model().calendarTab().select(work + "/Work/review");
         }},
        {"time-converter-week",
         [](PaletteFixture& f) {
             connectedCalendar(f);
             f.prefs.set(stashwell::pref::converterZones,
                         QStringList{"America/New_York", "Asia/Kolkata", "Asia/Tokyo"});
             f.model().search().setQuery("3pm est");
         }},
    };
}

QList<SettingsScreen> calendarSettingsScreens() {
    return {
        // Arrived from the calendar tab's "Open Calendar Settings", no
        // Google client set up yet.
        {"settings-calendar-setup",
         [](palettetest::SettingsRig& rig) {
             PaletteFixture& f = rig.palette;
             f.prefs.set(stashwell::pref::screenshotSetupDismissed, true);
             f.show();
             f.model().search().setScope(stashwell::PaletteScope::calendar);
             f.model().calendarTab().openSettings();
         }},
        // Add Google Account, and no browser to open the sign-in page.
        {"settings-calendar-no-browser",
         [](palettetest::SettingsRig& rig) {
             PaletteFixture& f = rig.palette;
             // The fake keyring answers at once.
             bool saved = false;
             rig.googleAuth.saveClientConfiguration(
                 QStringLiteral("184302-desktop.apps.googleusercontent.com"), QStringLiteral("saved"),
                 nullptr, [&saved](bool answer) { saved = answer; });
             if (!saved)
                 std::fprintf(stderr, "could not store the Google client of settings-calendar-no-browser\n");
             f.calendar.setSignInConfigured(true);
             f.calendar.setSigningIn(true);
             f.calendar.setUnopenedSignInPage(unopenedSignInPage);
             f.prefs.set(stashwell::pref::screenshotSetupDismissed, true);
             f.show();
             f.model().openSettings(stashwell::SettingsSection::calendar);
         }},
        {"settings-calendar",
         [](palettetest::SettingsRig& rig) {
             PaletteFixture& f = rig.palette;
             f.calendar.setAccounts({work, home});
             f.calendar.setCalendars({{work,
                                       {CalendarInfo{"work", "Work", blue, work, true},
                                        CalendarInfo{"sales", "Sales", purple, work, false},
                                        CalendarInfo{"company", "Company", purple, work, false}}}});
             f.calendar.setNeedsReconnect({home});
             f.calendar.setTimeZoneID("Europe/Dublin");
             f.calendar.setSecondaryTimeZoneID("America/New_York");
             rig.googleAuth.saveClientConfiguration(
                 QStringLiteral("184302-desktop.apps.googleusercontent.com"), QStringLiteral("saved"),
                 nullptr, [](bool saved) {
                     if (!saved)
                         std::fprintf(stderr, "could not store the Google client of settings-calendar\n");
                 });
             f.prefs.set(stashwell::pref::screenshotSetupDismissed, true);
             f.show();
             f.model().openSettings(stashwell::SettingsSection::calendar);
         },
         // The work account's calendars, disclosed.
         [](QWidget& panel) {
             for (QWidget* row : panel.findChildren<QWidget*>(QStringLiteral("accountRow"))) {
                 if (row->property("email") != work) continue;
                 if (auto* disclose = row->findChild<QAbstractButton*>(QStringLiteral("disclose")))
                     disclose->click();
             }
         }},
    };
}

}  // namespace screenshots
