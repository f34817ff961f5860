/*
 * Builds a screenshot's name from the application in front, its window title and the time.
 * snapshot records application and title early, before a screenshot tool can take the front; name
 * uses that record once while it is fresh and otherwise asks the workspace again. Both leave out
 * this application and known screenshot tools, and format puts the parts together.
 */
#include "services/ScreenshotNamer.h"

#include "platform/Clock.h"
#include "platform/Workspace.h"

#include <QTextBoundaryFinder>

namespace stashwell {

namespace {
const QString fallbackApp = QStringLiteral("App");
}

ScreenshotNamer::ScreenshotNamer(Workspace& workspace, Clock& clock, QString ownBundleID)
    : workspace_(workspace), clock_(clock), ownBundleID_(std::move(ownBundleID)) {}

// Matched exactly against both the bundle identifier and the window class, so some tools are
// listed in more than one spelling.
const QStringList& ScreenshotNamer::screenshotToolIDs() {
    static const QStringList ids{QStringLiteral("org.gnome.Screenshot"),
                                 QStringLiteral("gnome-screenshot"),
                                 QStringLiteral("Gnome-screenshot"),
                                 QStringLiteral("org.kde.spectacle"),
                                 QStringLiteral("spectacle"),
                                 QStringLiteral("flameshot"),
                                 QStringLiteral("org.flameshot.Flameshot"),
                                 QStringLiteral("xfce4-screenshooter"),
                                 QStringLiteral("Xfce4-screenshooter"),
                                 QStringLiteral("ksnip"),
                                 QStringLiteral("shutter"),
                                 QStringLiteral("deepin-screenshot")};
    return ids;
}

std::optional<RunningApplication> ScreenshotNamer::frontApp() {
    std::optional<RunningApplication> app = workspace_.frontmostApplication();
    if (!app) return std::nullopt;
    if (app->bundleIdentifier == ownBundleID_) return std::nullopt;  // also both absent
    if (screenshotToolIDs().contains(app->bundleIdentifier) || screenshotToolIDs().contains(app->windowClass))
        return std::nullopt;
    return app;
}

void ScreenshotNamer::snapshot() {
    const std::optional<RunningApplication> app = frontApp();
    // With no usable application in front, an earlier snapshot stays pending.
    if (!app) return;
    const double at = clock_.uptime();
    pending_ = Snapshot{app->name.isEmpty() ? fallbackApp : app->name, std::nullopt, at};
    // The title is read in a later dispatch, so the snapshot exists without one at first. By then
    // this object may be gone, which the weak pointer shows, or the snapshot used or replaced,
    // which the time stamp shows; a title must not end up on another snapshot.
    clock_.dispatch([this, at, alive = std::weak_ptr<char>(alive_)] {
        if (!alive.lock()) return;
        const std::optional<QString> title = workspace_.frontWindowTitle();
        if (pending_ && pending_->at == at) pending_->title = title;
    });
}

std::optional<QString> ScreenshotNamer::name(const QDateTime& date) {
    if (pending_ && clock_.uptime() - pending_->at < snapshotLifetime) {
        // Taken out as it is used, so a second screenshot does not get the same snapshot.
        const Snapshot snapshot = *std::exchange(pending_, std::nullopt);
        return format(snapshot.app, snapshot.title, date);
    }
    const std::optional<RunningApplication> app = frontApp();
    if (!app) return std::nullopt;
    return format(app->name.isEmpty() ? fallbackApp : app->name, workspace_.frontWindowTitle(), date);
}

QString ScreenshotNamer::format(const QString& app, const std::optional<QString>& rawTitle,
                                const QDateTime& date, const QLocale& locale) {
    QStringList parts{app};
    if (rawTitle) {
        QString title = rawTitle->simplified();
        if (!title.isEmpty()) {
            for (const QString& separator :
                 {QStringLiteral(" - "), QStringLiteral(" \u2014 "), QStringLiteral(" \u2013 ")}) {
                // Cuts the application's name off the title, along with whatever follows it:
                // "Notes - Editor" for the application "Editor" leaves "Notes".
                const qsizetype at = title.indexOf(separator + app, 0, Qt::CaseInsensitive);
                if (at >= 0) title.truncate(at);
            }
            // Counted in characters as the user sees them, so that an emoji or
            // an accented letter is never cut in half.
            QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, title);
            qsizetype count = 0, cut = 0;
            while (characters.toNextBoundary() >= 0) {
                // Remembers where the text ends one character short of the limit, leaving room for
                // the ellipsis. A title of exactly the limit stays whole; one character more and
                // it is cut here.
                if (++count == maxTitleLength - 1) cut = characters.position();
            }
            if (count > maxTitleLength) title = title.left(cut) + QChar(0x2026);
            // A title that only repeats the application's name adds nothing and is left out.
            if (!title.isEmpty() && title.compare(app, Qt::CaseInsensitive) != 0) parts << title;
        }
    }
    // Day, short month, then the hour and minutes as the locale writes them.
    const QDateTime local = date.toLocalTime();
    parts << locale.toString(local.date(), QStringLiteral("d MMM")) + QLatin1Char(' ') +
                 locale.toString(local.time(), QLocale::ShortFormat);
    return parts.join(QStringLiteral(" \u2013 "));
}

}  // namespace stashwell
