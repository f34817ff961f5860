#include <gtest/gtest.h>

#include <QSignalSpy>

#include "CalendarRig.h"
#include "support/qt/LogCapture.h"

using namespace stashwell;
using testsupport::CalendarRig;
using testsupport::FakeGoogleServer;

namespace {

const QString ann = QStringLiteral("ann@work.com");
const QString bo = QStringLiteral("bo@home.org");
const QString meet = QStringLiteral("https://meet.google.com/abc-defg-hij");

QStringList titles(const QList<CalendarEvent>& events) {
    QStringList list;
    for (const CalendarEvent& event : events) list << event.title + u'@' + event.account.section(u'@', 0, 0);
    return list;
}

// Two accounts: ann with a work calendar, a hidden one and a holiday one;
// bo with one calendar. The stand-up is in both, with the same link.
void fillTwoAccounts(CalendarRig& rig) {
    const QString holiday = QStringLiteral("en.irish") + GoogleCalendarService::holidaySuffix;
    rig.lists[ann] = {
        200,
        CalendarRig::items({CalendarRig::calendar(ann), CalendarRig::calendar(QStringLiteral("hidden")),
                            CalendarRig::calendar(holiday)}),
        0,
        {}};
    rig.lists[bo] = {200, CalendarRig::items({CalendarRig::calendar(bo)}), 0, {}};
    rig.events[{ann, ann}] = {200,
                              CalendarRig::items({CalendarRig::event("1", "Review", 14),
                                                  CalendarRig::event("2", "Stand-up", 10, meet)}),
                              0,
                              {}};
    rig.events[{bo, bo}] = {
        200,
        CalendarRig::items({CalendarRig::event("3", "Stand-up", 10, meet), CalendarRig::event("4", "Gym", 10),
                            CalendarRig::event("5", "Dentist", 8)}),
        0,
        {}};
}

TEST(GoogleCalendarServiceTest, SettingsAreReadOnceAndSavedAsTheyChange) {
    const struct {
        QVariant stored;
        CalendarViewMode mode;
    } modes[] = {{QStringLiteral("list"), CalendarViewMode::list},
                 {QStringLiteral("grid"), CalendarViewMode::grid},
                 {QStringLiteral("List"), CalendarViewMode::grid},
                 {QVariant(), CalendarViewMode::grid}};
    for (const auto& c : modes) {
        CalendarRig rig;
        if (c.stored.isValid()) rig.defaults.setValue(QStringLiteral("calendar.viewMode"), c.stored);
        EXPECT_EQ(rig.service().viewMode(), c.mode) << c.stored.toString().toStdString();
    }

    CalendarRig rig;
    GoogleCalendarService& calendar = rig.service();
    calendar.setViewMode(CalendarViewMode::list);
    EXPECT_EQ(rig.defaults.stringValue(QStringLiteral("calendar.viewMode")), QStringLiteral("list"));
    calendar.setSecondaryTimeZoneID(QStringLiteral("Europe/Dublin"));  // the display zone again: none
    EXPECT_EQ(calendar.secondaryTimeZone(), std::nullopt);
    calendar.setSecondaryTimeZoneID(QStringLiteral("Asia/Tokyo"));
    EXPECT_EQ(calendar.secondaryTimeZone()->id(), QByteArray("Asia/Tokyo"));
    EXPECT_EQ(rig.defaults.stringValue(QStringLiteral("calendar.secondaryTimeZone")),
              QStringLiteral("Asia/Tokyo"));

    QSignalSpy zone(&calendar, &GoogleCalendarService::timeZoneIDChanged);
    calendar.setTimeZoneID(QStringLiteral("Europe/Dublin"));
    EXPECT_EQ(zone.count(), 0);
    calendar.setTimeZoneID(QStringLiteral("No/Such_Zone"));  // kept, but the system's zone applies
    EXPECT_EQ(rig.defaults.stringValue(QStringLiteral("calendar.timeZone")), QStringLiteral("No/Such_Zone"));
    EXPECT_EQ(calendar.timeZone(), QTimeZone::systemTimeZone());
}

TEST(GoogleCalendarServiceTest, TheVisibleWeekStartsAtMidnightInTheDisplayZoneAndHasATitle) {
    CalendarRig rig;  // Monday 2 March 2026, 09:00 UTC
    GoogleCalendarService& calendar = rig.service();
    calendar.setTimeZoneID(QStringLiteral("Pacific/Auckland"));  // already Monday evening there
    const int firstDay = int(QLocale::system().firstDayOfWeek());
    const GoogleCalendarService::Week week = calendar.visibleWeek();
    const QDateTime start = week.start.toTimeZone(QTimeZone("Pacific/Auckland"));
    EXPECT_EQ(start.time(), QTime(0, 0));
    EXPECT_EQ(start.date().dayOfWeek(), firstDay);
    EXPECT_EQ(week.start.daysTo(week.end), 7);
    EXPECT_LE(week.start, rig.clock.now());
    EXPECT_GT(week.end, rig.clock.now());

    const struct {
        int offset;
        QString title;
    } titles[] = {{-1, "Last week"}, {0, "This week"}, {1, "Next week"}};
    for (const auto& c : titles) {
        calendar.setWeekOffset(c.offset);
        EXPECT_EQ(calendar.weekTitle(), c.title);
    }
    calendar.setWeekOffset(2);
    const GoogleCalendarService::Week later = calendar.visibleWeek();
    const QLocale locale = QLocale::system();
    const QTimeZone zone("Pacific/Auckland");
    EXPECT_EQ(calendar.weekTitle(),
              locale.toString(later.start.toTimeZone(zone), QStringLiteral("d MMM")) +
                  QStringLiteral(" \u2013 ") +
                  locale.toString(later.end.addSecs(-1).toTimeZone(zone), QStringLiteral("d MMM")));
}

TEST(GoogleCalendarServiceTest, ARefreshMergesTheAccountsInOrderWithoutDuplicatesOrHiddenCalendars) {
    CalendarRig rig({ann, bo});
    fillTwoAccounts(rig);
    GoogleCalendarService& calendar = rig.service();
    calendar.setCalendarHidden(QStringLiteral("hidden"), ann, false);
    rig.settle();  // the refresh that hiding starts

    EXPECT_EQ(titles(calendar.events()), (QStringList{"Dentist@bo", "Stand-up@ann", "Gym@bo", "Review@ann"}));
    EXPECT_EQ(calendar.calendars().value(ann).size(), 3);  // hidden and holiday calendars are listed
    // One events request per visible calendar: ann's own and bo's.
    QStringList fetched;
    for (const FakeGoogleServer::Request& request : rig.server.requests)
        if (request.path.endsWith("/events")) fetched << QUrl::fromPercentEncoding(request.path);
    fetched.sort();
    EXPECT_EQ(fetched, (QStringList{"/calendar/v3/calendars/ann@work.com/events",
                                    "/calendar/v3/calendars/bo@home.org/events"}));
    EXPECT_TRUE(calendar.needsReconnect().isEmpty());
    EXPECT_EQ(calendar.errorMessage(), std::nullopt);
    EXPECT_EQ(calendar.lastUpdated(), rig.clock.now());
    EXPECT_EQ(calendar.weekCache().value(calendar.visibleWeek().start.toMSecsSinceEpoch()).events,
              calendar.events());
    EXPECT_EQ(rig.defaults.stringValue(QStringLiteral("calendar.accounts")),
              QStringLiteral(R"([{"email":"ann@work.com","hiddenCalendarIDs":["hidden"]},)"
                             R"({"email":"bo@home.org","hiddenCalendarIDs":[]}])"));
}

TEST(GoogleCalendarServiceTest, AnAccountIsMarkedForReconnectingOnlyWhenAFreshTokenIsRefusedToo) {
    const QByteArray unauthorised = "{}";
    const struct {
        const char* name;
        int refusals;  // 401 answers to ann's calendar list before it answers
        bool badGrant;
        bool reconnect;
    } cases[] = {
        {"one stale token", 1, false, false},
        {"refused twice", 2, false, true},
        {"refresh token revoked", 0, true, true},
    };
    for (const auto& c : cases) {
        CalendarRig rig({ann, bo});
        fillTwoAccounts(rig);
        for (int i = 0; i < c.refusals; ++i)
            rig.once.append({ann + u' ' + QString::fromUtf8(FakeGoogleServer::calendarListPath),
                             {401, unauthorised, 0, {}}});
        if (c.badGrant) rig.tokenAnswers[ann] = {400, R"({"error":"invalid_grant"})", 0, {}};
        rig.refresh();
        GoogleCalendarService& calendar = rig.service();
        EXPECT_EQ(calendar.needsReconnect().contains(ann), c.reconnect) << c.name;
        EXPECT_EQ(calendar.events().size(), c.reconnect ? 3 : 4) << c.name;
        EXPECT_EQ(calendar.errorMessage(), std::nullopt) << c.name;
    }
}

TEST(GoogleCalendarServiceTest, FailuresKeepWhatCanBeShownAndSayWhyWhenNothingCan) {
    testsupport::LogCapture logs;
    CalendarRig rig({ann, bo});
    fillTwoAccounts(rig);
    rig.events[{ann, ann}] = {500, "{}", 0, {}};
    rig.refresh();
    GoogleCalendarService& calendar = rig.service();
    EXPECT_EQ(titles(calendar.events()), (QStringList{"Dentist@bo", "Stand-up@bo", "Gym@bo"}));
    EXPECT_EQ(logs.count(QStringLiteral(
                  "[calendar] warning: skipped a calendar: Unexpected answer from Google (HTTP 500).")),
              1);

    // Google unreachable for every account: the week keeps its events.
    rig.lists[ann] = {500, "{}", 0, {}};
    rig.lists[bo] = {503, "{}", 0, {}};
    rig.clock.advance(61);
    rig.refresh();
    EXPECT_EQ(calendar.events().size(), 3);
    EXPECT_EQ(calendar.errorMessage(), GoogleCalendarService::unreachableMessage);
    EXPECT_EQ(logs.count(QStringLiteral(
                  "[calendar] warning: couldn't load an account: Unexpected answer from Google (HTTP 500).")),
              1);
    EXPECT_EQ(calendar.weekCache().value(calendar.visibleWeek().start.toMSecsSinceEpoch()).events.size(), 3);
}

TEST(GoogleCalendarServiceTest, PagingShowsCachedWeeksAndAWeekMovedToDuringARefreshIsFetchedAfterIt) {
    CalendarRig rig({ann});
    fillTwoAccounts(rig);
    GoogleCalendarService& calendar = rig.service();
    calendar.refreshIfStale();
    rig.clock.advance(0);
    ASSERT_TRUE(calendar.isLoading());
    const qint64 thisWeek = calendar.visibleWeek().start.toMSecsSinceEpoch();
    calendar.setWeekOffset(1);  // while the refresh runs
    EXPECT_TRUE(calendar.events().isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !calendar.isLoading(); }, testsupport::promptDeadlineMs));
    EXPECT_EQ(calendar.weekCache().value(thisWeek).events.size(), 2);  // the old week went to the cache
    rig.settle();                                                      // and the new one is fetched now
    EXPECT_TRUE(calendar.weekCache().contains(calendar.visibleWeek().start.toMSecsSinceEpoch()));
    EXPECT_EQ(rig.requestsTo(FakeGoogleServer::calendarListPath), 2);

    // Back to this week: its cached events at once, and no request while fresh.
    calendar.setWeekOffset(0);
    EXPECT_EQ(calendar.events().size(), 2);
    rig.clock.advance(0);
    EXPECT_FALSE(calendar.isLoading());
}

TEST(GoogleCalendarServiceTest, RemovingAnAccountOrHidingACalendarTakesItsEventsOutOfEveryCachedWeek) {
    CalendarRig rig({ann, bo});
    fillTwoAccounts(rig);
    rig.server.routes[FakeGoogleServer::revokePath] = {200, "{}", 0, {}};
    GoogleCalendarService& calendar = rig.service();
    rig.refresh();
    calendar.setWeekOffset(1);
    rig.settle();

    calendar.setCalendarHidden(bo, bo, false);
    for (const GoogleCalendarService::CachedWeek& week : calendar.weekCache())
        for (const CalendarEvent& event : week.events) EXPECT_NE(event.account, bo);
    rig.settle();

    calendar.removeAccount(ann);
    EXPECT_EQ(calendar.accounts().size(), 1);
    EXPECT_FALSE(calendar.calendars().contains(ann));
    EXPECT_FALSE(rig.keychain.items.contains({GoogleAuth::keychainService, ann}));
    for (const GoogleCalendarService::CachedWeek& week : calendar.weekCache())
        EXPECT_TRUE(week.events.isEmpty());
    calendar.setWeekOffset(0);
    EXPECT_TRUE(calendar.events().isEmpty());
    rig.waitForRequests(rig.server.requests.size() + 1);
    EXPECT_EQ(rig.requestsTo(FakeGoogleServer::revokePath), 1);

    calendar.removeAccount(bo);
    EXPECT_EQ(rig.defaults.stringValue(QStringLiteral("calendar.accounts")), QStringLiteral("[]"));
}

TEST(GoogleCalendarServiceTest, SigningInAddsAnAccountOnceAndShowsNoMessageWhenCancelled) {
    CalendarRig rig({ann});
    fillTwoAccounts(rig);
    rig.server.routes[FakeGoogleServer::userInfoPath] = {200, R"({"email":"ANN@work.com"})", 0, {}};
    GoogleCalendarService& calendar = rig.service();
    rig.tokenAnswers[QString()] = {
        200, R"({"access_token":"at|ann@work.com","refresh_token":"rt|ann@work.com"})", 0, {}};

    // The browser goes back with a code as soon as it has loaded the page.
    rig.workspace.onOpen = [&](const QUrl& url) {
        const QByteArray target =
            "/?state=" + QUrlQuery(url).queryItemValue(QStringLiteral("state")).toUtf8() + "&code=c";
        FakeLoopbackServer* listener = rig.listeners.last();
        QMetaObject::invokeMethod(
            &rig.server, [listener, target] { listener->request("GET", target); }, Qt::QueuedConnection);
    };
    calendar.signIn();
    EXPECT_TRUE(calendar.isSigningIn());
    calendar.signIn();  // dropped
    rig.clock.advance(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !calendar.isSigningIn(); }, testsupport::promptDeadlineMs));
    EXPECT_EQ(rig.workspace.opened.size(), 1);
    EXPECT_EQ(calendar.accounts().size(), 1);
    EXPECT_EQ(calendar.events().size(), 2);  // refreshed before the sign-in ended
    EXPECT_EQ(calendar.errorMessage(), std::nullopt);

    rig.workspace.onOpen = [&](const QUrl&) { calendar.cancelSignIn(); };
    calendar.signIn();
    rig.clock.advance(0);
    EXPECT_FALSE(calendar.isSigningIn());
    EXPECT_EQ(calendar.errorMessage(), std::nullopt);

    rig.keychain.items.remove({GoogleAuth::keychainService, GoogleAuth::clientSecretAccount});
    calendar.signIn();
    rig.clock.advance(0);
    EXPECT_EQ(calendar.errorMessage(),
              QStringLiteral("Google sign-in isn't set up yet (Settings → Calendar)."));
}

TEST(GoogleCalendarServiceTest, WhenNoBrowserOpensTheSignInPageIsOfferedUntilTheSignInEnds) {
    CalendarRig rig({ann});
    GoogleCalendarService& calendar = rig.service();
    rig.workspace.openSucceeds = false;
    QSignalSpy offered(&calendar, &GoogleCalendarService::unopenedSignInPageChanged);
    calendar.signIn();
    rig.clock.advance(0);
    ASSERT_TRUE(calendar.isSigningIn()) << "still waiting for the page to be opened by hand";
    ASSERT_TRUE(calendar.unopenedSignInPage().has_value());
    EXPECT_EQ(calendar.unopenedSignInPage()->path(), "/o/oauth2/v2/auth");
    EXPECT_FALSE(QUrlQuery(*calendar.unopenedSignInPage()).queryItemValue("state").isEmpty());
    EXPECT_EQ(offered.count(), 1);

    calendar.cancelSignIn();
    EXPECT_FALSE(calendar.isSigningIn());
    EXPECT_FALSE(calendar.unopenedSignInPage().has_value());
    EXPECT_EQ(offered.count(), 2);

    rig.workspace.openSucceeds = true;  // a browser that opens: nothing to offer
    calendar.signIn();
    rig.clock.advance(0);
    EXPECT_TRUE(calendar.isSigningIn());
    EXPECT_FALSE(calendar.unopenedSignInPage().has_value());

    // The handler started, then found no browser: the page is offered once
    // it says so.
    rig.workspace.failOpenedLinks();
    ASSERT_TRUE(calendar.unopenedSignInPage().has_value());
    EXPECT_EQ(calendar.unopenedSignInPage()->path(), "/o/oauth2/v2/auth");
    calendar.cancelSignIn();
}

TEST(GoogleCalendarServiceTest, UpcomingEventsComeFromEveryAccountThatCouldBeRead) {
    const struct {
        const char* name;
        QStringList accounts;
        bool annFails, boFails;
        std::optional<qsizetype> count;
    } cases[] = {
        {"no accounts", {}, false, false, 0},
        {"first fails", {ann, bo}, true, false, 3},
        {"both fail", {ann, bo}, true, true, std::nullopt},
    };
    for (const auto& c : cases) {
        CalendarRig rig(c.accounts);
        fillTwoAccounts(rig);
        if (c.annFails) rig.lists[ann] = {500, "{}", 0, {}};
        if (c.boFails) rig.tokenAnswers[bo] = {400, R"({"error":"invalid_grant"})", 0, {}};
        std::optional<std::optional<QList<CalendarEvent>>> result;
        QObject context;
        rig.service().upcomingEvents(86400, &context,
                                     [&](std::optional<QList<CalendarEvent>> events) { result = events; });
        const std::optional<QList<CalendarEvent>> events = rig.wait(result);
        EXPECT_EQ(events ? std::optional(events->size()) : std::nullopt, c.count) << c.name;
        EXPECT_FALSE(rig.service().isLoading()) << c.name;
        EXPECT_TRUE(rig.service().needsReconnect().isEmpty()) << c.name;
    }
}

}  // namespace
