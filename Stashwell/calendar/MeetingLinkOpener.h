#pragma once
// Opens a meeting link or an event's calendar page the way that joins most
// directly: a Zoom or Teams call in its desktop application when one handles
// the link, a Google link in the browser profile signed in to the event's
// account, anything else in the default browser. Links come from event data,
// so only https links of the meeting services and Google are ever opened.
#include <QString>
#include <QStringList>
#include <QUrl>

#include <vector>

#include "calendar/CalendarEvent.h"
#include "platform/Result.h"

namespace stashwell {

class ChromeProfiles;
class DesktopApps;
class Workspace;

// A Chrome-family browser: the program names to look for, and the profiles
// of its data folder.
struct ChromeBrowser {
    QStringList programs;
    ChromeProfiles* profiles = nullptr;
};

class MeetingLinkOpener {
public:
    // Opens everything in the default browser.
    explicit MeetingLinkOpener(Workspace& workspace) : workspace_(workspace) {}
    MeetingLinkOpener(Workspace& workspace, DesktopApps& apps, std::vector<ChromeBrowser> browsers)
        : workspace_(workspace), apps_(&apps), browsers_(std::move(browsers)) {}

    // Fails, opening nothing, when the link is not an allowed meeting link
    // of the provider.
    Result<void> open(const MeetingLink& link, const QString& account, bool useBrowserProfiles);
    // A page of Google's (a meeting or an event's page) for the account;
    // fails, opening nothing, for any other link.
    Result<void> openGoogleLink(const QUrl& url, const QString& account, bool useBrowserProfiles);

private:
    Result<void> openInApplication(const QUrl& appLink, const QUrl& webLink);
    bool openInMatchingProfile(const QUrl& target, const QString& account);

    Workspace& workspace_;
    DesktopApps* apps_ = nullptr;
    std::vector<ChromeBrowser> browsers_;
};

}  // namespace stashwell
