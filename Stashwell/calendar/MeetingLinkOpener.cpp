#include "calendar/MeetingLinkOpener.h"

#include "platform/Workspace.h"

namespace stashwell {

Result<void> MeetingLinkOpener::open(const MeetingLink& link, const QString&, bool) {
    return workspace_.openUrl(link.url);
}

Result<void> MeetingLinkOpener::openGoogleLink(const QUrl& url, const QString&, bool) {
    return workspace_.openUrl(url);
}

}  // namespace stashwell
