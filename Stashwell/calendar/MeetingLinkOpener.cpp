/*
 * Vets a link before anything is launched, then chooses a route by provider. open() passes Meet
 * links to openGoogleLink() and tries to turn Zoom and Teams links into application links for
 * openInApplication(). Finding no application or no matching Chrome profile is not an error: those
 * routes fall back to the workspace, whose result the caller receives.
 */
#include "calendar/MeetingLinkOpener.h"

#include "calendar/ChromeProfiles.h"
#include "foundation/Log.h"
#include "platform/DesktopApps.h"
#include "platform/Workspace.h"

namespace stashwell {

namespace {

PlatformError refused() { return PlatformError{QStringLiteral("not an allowed meeting link")}; }

}  // namespace

Result<void> MeetingLinkOpener::open(const MeetingLink& link, const QString& account,
                                     bool useBrowserProfiles) {
    if (!MeetingLink::isAllowedLink(link.url)) return refused();
    // The provider picks the branch below, so a label that disagrees with the URL is refused: a
    // Zoom URL labelled as Teams opens nothing.
    if (MeetingLink::providerFor(link.url) != link.provider) return refused();
    switch (link.provider) {
        case MeetingLink::Provider::meet:
            return openGoogleLink(link.url, account, useBrowserProfiles);
        case MeetingLink::Provider::zoom:
            if (const std::optional<QUrl> app = MeetingLink::zoomAppUrl(link.url))
                return openInApplication(*app, link.url);
            return workspace_.openUrl(link.url);
        case MeetingLink::Provider::teams:
            if (const std::optional<QUrl> app = MeetingLink::teamsAppUrl(link.url))
                return openInApplication(*app, link.url);
            return workspace_.openUrl(link.url);
        case MeetingLink::Provider::webex:
        case MeetingLink::Provider::other:
            return workspace_.openUrl(link.url);
    }
    return refused();
}

Result<void> MeetingLinkOpener::openInApplication(const QUrl& appLink, const QUrl& webLink) {
    // apps_ is null after the one-argument constructor, which sends the web link to the browser.
    if (apps_ && apps_->hasSchemeHandler(appLink.scheme())) return workspace_.openUrl(appLink);
    return workspace_.openUrl(webLink);
}

Result<void> MeetingLinkOpener::openGoogleLink(const QUrl& url, const QString& account,
                                               bool useBrowserProfiles) {
    // Checked again because this method is public and is also called without going through open().
    if (!MeetingLink::isAllowedLink(url)) return refused();
    if (!MeetingLink::googleHosts().contains(url.host().toLower())) return refused();
    const QUrl target = MeetingLink::googleUrl(url, account);
    // A false result covers a failed launch as well as no matching profile; either way the same
    // account-specific target goes to the default browser.
    if (useBrowserProfiles && openInMatchingProfile(target, account)) return Result<void>::success();
    return workspace_.openUrl(target);
}

bool MeetingLinkOpener::openInMatchingProfile(const QUrl& target, const QString& account) {
    if (!apps_) return false;
    for (const ChromeBrowser& browser : browsers_) {
        const std::optional<QString> program = apps_->findProgram(browser.programs);
        if (!program || !browser.profiles) continue;
        const std::optional<ChromeProfiles::Profile> profile = browser.profiles->profile(account);
        // The profiles already keep to these names; a name that reaches the
        // browser's arguments is checked where it is used all the same.
        if (!profile || !ChromeProfiles::isProfileDirectory(profile->directory)) continue;
        // "--" ends Chrome's switches, so the URL after it cannot be read as another option.
        const QStringList arguments{QStringLiteral("--profile-directory=") + profile->directory,
                                    QStringLiteral("--"), target.toString(QUrl::FullyEncoded)};
        if (const Result<void> started = apps_->startDetached(*program, arguments); !started) {
            logWarning(logCalendar, QStringLiteral("couldn't launch Chrome: ") + started.error().reason);
            // A failed launch ends the search; later browsers are not tried.
            return false;
        }
        log(logCalendar, QStringLiteral("opened Google link in a matching Chrome profile"));
        return true;
    }
    return false;
}

}  // namespace stashwell
