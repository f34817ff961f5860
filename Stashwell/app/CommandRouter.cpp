/*
 * Turns a palette command, a variant, into a call on one of the objects held in d_. The command's
 * type picks the branch, and most branches just pass its fields on, while links, notifications and
 * the accessibility request go through private helpers. Where a call here gives back a Result, a
 * failure ends as a warning in the log and the caller is not told. No state is kept between
 * commands, so their order does not matter to the router itself.
 */
#include "app/CommandRouter.h"

#include "app/ExportController.h"
#include "app/KeyGestureController.h"
#include "app/PanelArrangement.h"
#include "app/PanelVisibility.h"
#include "app/PasteController.h"
#include "app/ScreenshotController.h"
#include "app/UrlRoutes.h"
#include "calendar/MeetingLinkOpener.h"
#include "foundation/Log.h"
#include "platform/AccessibilityTrust.h"
#include "platform/Application.h"
#include "platform/Notifications.h"
#include "platform/Workspace.h"

namespace stashwell {

namespace {

// Inherits from every lambda it is given and joins their call operators into one overload set, so
// std::visit can choose by argument type. Ts is deduced from the braces, which without a deduction
// guide needs C++20.
template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};

}  // namespace

// Copying Dependencies copies references, not objects, so everything it names must outlive the
// router.
CommandRouter::CommandRouter(Dependencies dependencies, QObject* parent)
    : QObject(parent), d_(dependencies) {}

void CommandRouter::handle(const PaletteCommand& command) {
    using namespace command;
    // There is no catch-all branch: a type added to the variant stops the build here until it is
    // handled, unless it converts to one already listed.
    std::visit(
        Overloaded{
            [this](const Paste& c) { d_.paste.paste(c.item); },
            [this](const Copy& c) { d_.paste.copy(c.item); },
            [this](const PasteText& c) { d_.paste.pasteText(c.text, c.recordInHistory, c.concealed); },
            [this](const CopyText& c) { d_.paste.copyText(c.text, c.recordInHistory, c.concealed); },
            [this](const ExportCSV& c) { d_.exports.exportCSV(c.text, c.suggestedName); },
            [this](const PanelMoved& c) { d_.arrangement.rememberPosition(c.point.x(), c.point.y()); },
            [this](const MarkupDone& c) { d_.paste.markupDone(c.png, c.source, c.paste); },
            [this](const DownloadImage& c) { d_.exports.downloadImage(c.item); },
            [this](const SaveImageAs& c) { d_.exports.saveImageAs(c.item); },
            [this](const PutOnClipboard& c) { d_.paste.putOnClipboard(c.item); },
            [this](const Hide&) { d_.panel.hide(QStringLiteral("command")); },
            [this](const RequestAccessibility&) { requestAccessibility(); },
            [this](const EnableScreenshotImport&) { d_.screenshots.enableScreenshotImport(); },
            [this](const OpenScreenshotOptions&) { d_.screenshots.openScreenshotOptions(); },
            [this](const SetUpScreenshots&) { d_.screenshots.setUpScreenshots(); },
            [this](const ResetPanelPosition&) { d_.arrangement.resetPosition(); },
            [this](const PickColor&) { d_.gestures.pickColor(); },
            [this](const OpenURL& c) { open(c.url); },
            [this](const JoinMeeting& c) {
                if (const Result<void> opened = d_.meetings.open(c.link, c.account, c.useBrowserProfiles);
                    !opened)
                    logWarning(logApp, QStringLiteral("can't open a meeting link: ") + opened.error().reason);
            },
            [this](const OpenCalendarPage& c) {
                if (const Result<void> opened =
                        d_.meetings.openGoogleLink(c.url, c.account, c.useBrowserProfiles);
                    !opened)
                    logWarning(logApp,
                               QStringLiteral("can't open a calendar page: ") + opened.error().reason);
            },
            [this](const Notify& c) { notify(c.text); },
            [this](const Quit&) { d_.application.terminate(); },
        },
        command);
}

void CommandRouter::open(const QUrl& url) {
    if (const Result<void> opened = d_.workspace.openUrl(url); !opened)
        logWarning(logApp, QStringLiteral("can't open a link: ") + opened.error().reason);
}

void CommandRouter::notify(const QString& text) {
    if (const Result<void> shown = d_.notifications.show(QStringLiteral("Stashwell"), text); !shown)
        logWarning(logApp, QStringLiteral("can't show a notification: ") + shown.error().reason);
}

void CommandRouter::requestAccessibility() {
    // True means nothing is left to do here; false leads to the help on pasting.
    if (d_.accessibility.requestTrust()) return;
    // Nothing was done for the person: the palette stays and says how.
    d_.routes.showPastingHelp();
}

}  // namespace stashwell
