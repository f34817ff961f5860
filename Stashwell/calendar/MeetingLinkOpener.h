#pragma once
// Opens a meeting link or an event's calendar page for the account the event
// belongs to.
// Stand-in of the calendar subsystem: opens every link with the default
// browser; the meeting applications and browser profiles come later.
#include <QString>
#include <QUrl>

#include "calendar/CalendarEvent.h"
#include "platform/Result.h"

namespace stashwell {

class Workspace;

class MeetingLinkOpener {
public:
    explicit MeetingLinkOpener(Workspace& workspace) : workspace_(workspace) {}

    Result<void> open(const MeetingLink& link, const QString& account, bool useBrowserProfiles);
    // A page of Google's (a calendar event's page) for the account.
    Result<void> openGoogleLink(const QUrl& url, const QString& account, bool useBrowserProfiles);

private:
    Workspace& workspace_;
};

}  // namespace stashwell
