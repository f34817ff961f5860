// The calendar scope end to end in the process: the palette's real calendar
// service fetches the week from the fake Google server, the calendar tab shows
// it, and Return joins the selected event's meeting.
#include <gtest/gtest.h>
#include <ostream>

#include "calendar/CalendarRig.h"
#include "calendar/MeetingLinkOpener.h"
#include "support/qt/PaletteFixture.h"
#include "views/calendar/CalendarTestEvents.h"
#include "views/calendar/CalendarView.h"
#include "views/panel/PaletteColumn.h"

namespace palettetest {
namespace {

using testsupport::CalendarRig;
using testsupport::FakeGoogleServer;

const QString ann = QStringLiteral("ann@work.com");
const QString meet = QStringLiteral("https://meet.google.com/abc-defg-hij");

// One connected account whose one calendar holds two events this week, the
// stand-up with a Google Meet link; the palette and its column on the real
// service.
struct ScopeRig {
    ScopeRig() {
        google.lists[ann] = {200, CalendarRig::items({CalendarRig::calendar(ann)}), 0, {}};
        google.events[{ann, ann}] = {200,
                                     CalendarRig::items({CalendarRig::event("1", "Review", 14),
                                                         CalendarRig::event("2", "Stand-up", 10, meet)}),
                                     0,
                                     {}};
        column.resize(760, 480);
        column.show();
        f.show();
    }
    QStringList titles() {
        QStringList list;
        for (const CalendarEvent& event : f.model().calendarTab().events()) list.append(event.title);
        return list;
    }

    CalendarRig google{{ann}};
    PaletteFixture f{google.service()};
    PaletteColumn column{f.model(), f.viewServices()};
};

TEST(CalendarScopeTest, TheScopeFetchesTheWeekFromGoogleShowsItAndReturnJoinsTheMeeting) {
    ScopeRig rig;
    EXPECT_TRUE(rig.google.server.requests.isEmpty());

    EXPECT_TRUE(rig.f.press("shift+tab"));  // back from all, round to the last scope
    ASSERT_EQ(rig.f.model().search().scope(), PaletteScope::calendar);
    rig.google.settle();  // the refresh the scope asked for, on the service's clock
    EXPECT_TRUE(QTest::qWaitFor([&] { return rig.titles().size() == 2; }, testsupport::promptDeadlineMs));
    rig.f.settle();  // the palette follows the service's change

    // A token for the stored refresh token, then the calendar list, then the
    // calendar's events, both with the account's bearer token.
    const QList<FakeGoogleServer::Request>& sent = rig.google.server.requests;
    ASSERT_EQ(sent.size(), 3);
    EXPECT_EQ(sent[0].path, FakeGoogleServer::tokenPath);
    EXPECT_EQ(CalendarRig::form(sent[0]).queryItemValue(QStringLiteral("refresh_token"), QUrl::FullyDecoded),
              "rt|" + ann);
    EXPECT_EQ(sent[1].path, FakeGoogleServer::calendarListPath);
    EXPECT_EQ(sent[2].path, FakeGoogleServer::eventsPath(ann.toUtf8()));
    for (const FakeGoogleServer::Request& request : {sent[1], sent[2]})
        EXPECT_EQ(request.headers.value("authorization"), "Bearer at|" + ann.toUtf8());
    EXPECT_TRUE(sent[2].query.contains("timeMin=")) << sent[2].query.toStdString();

    // The calendar tab's view shows the week, the next meeting selected.
    EXPECT_EQ(rig.column.shownContent(), PaletteColumn::Content::calendar);
    auto* view = rig.column.findChild<CalendarView*>();
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(view->shownPanel(), CalendarView::Panel::week);
    EXPECT_EQ(rig.titles(), QStringList({"Stand-up", "Review"}));
    ASSERT_TRUE(rig.f.model().calendarTab().selectedEvent());
    EXPECT_EQ(rig.f.model().calendarTab().selectedEvent()->title, "Stand-up");

    // Return joins it: the meeting for the account, then the palette hides;
    // the shell's opener takes the Meet link to the browser.
    EXPECT_TRUE(rig.f.press("return"));
    ASSERT_EQ(rig.f.commandNames(), QStringList({"joinMeeting", "hide"}));
    const auto& join = std::get<command::JoinMeeting>(rig.f.commands.front());
    EXPECT_EQ(join.link.url, QUrl(meet));
    EXPECT_EQ(join.account, ann);
    MeetingLinkOpener opener(rig.google.workspace);
    ASSERT_TRUE(opener.open(join.link, join.account, join.useBrowserProfiles));
    ASSERT_EQ(rig.google.workspace.opened.size(), 1);
    EXPECT_EQ(rig.google.workspace.opened[0].toString(), meet + "?authuser=" + ann);
}

}  // namespace
}  // namespace palettetest
