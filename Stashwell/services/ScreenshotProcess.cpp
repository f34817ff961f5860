#include "services/ScreenshotProcess.h"

#include <QSet>

#include "platform/ProcessList.h"

namespace stashwell {

namespace {

// ":0.0" and ":0" are the same display: the screen number does not count.
QString displayWithoutScreen(const QString& display) {
    const qsizetype colon = display.lastIndexOf(u':');
    const qsizetype dot = display.indexOf(u'.', colon + 1);
    return colon >= 0 && dot > colon ? display.left(dot) : display;
}

// Whether the process runs in this desktop session. Its display is checked
// where its environment can be read; where it cannot, the user decides.
bool inOwnSession(ProcessList& processes, const ProcessInfo& process, std::int64_t user,
                  const std::optional<QString>& display) {
    if (process.userId != user) return false;
    const Result<std::optional<QString>> theirs = processes.displayOf(process.pid);
    if (!theirs) return true;
    if (!*theirs || !display) return false;
    return displayWithoutScreen(**theirs) == displayWithoutScreen(*display);
}

}  // namespace

const QStringList& screenshotProcessNames() {
    static const QStringList names = [] {
        QStringList list;
        for (const char* name : {"gnome-screenshot", "spectacle", "flameshot", "xfce4-screenshooter", "maim",
                                 "scrot", "grim", "ksnip", "shutter", "deepin-screenshot", "mate-screenshot",
                                 "screengrab", "import", "screencapture", "screencaptureui"})
            list << QString::fromLatin1(name).left(15);
        return list;
    }();
    return names;
}

bool isScreenshotProcessRunning(ProcessList& processes, double afterWallSeconds) {
    // Processes that cannot be listed count as none running: an image is then
    // taken for an ordinary copy, and muted sounds come back on the short
    // schedule. Asked twice a second, so the failure is not logged each time.
    const Result<std::vector<ProcessInfo>> running = processes.processes();
    if (!running) return false;
    const std::int64_t user = processes.ownUserId();
    const std::optional<QString> display = processes.ownDisplay();
    const auto recent = [afterWallSeconds](const ProcessInfo& process) {
        return afterWallSeconds <= 0 || double(process.startSeconds) >= afterWallSeconds;
    };
    // A resident tool shows that it is taking a shot by a helper it starts.
    QSet<std::int64_t> withRecentChild;
    for (const ProcessInfo& process : *running)
        if (process.parentPid > 0 && recent(process)) withRecentChild.insert(process.parentPid);
    for (const ProcessInfo& process : *running) {
        if (process.pid <= 0 || !screenshotProcessNames().contains(process.name)) continue;
        if (!recent(process) && !withRecentChild.contains(process.pid)) continue;
        if (inOwnSession(processes, process, user, display)) return true;
    }
    return false;
}

}  // namespace stashwell
