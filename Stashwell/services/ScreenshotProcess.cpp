#include "services/ScreenshotProcess.h"

#include "platform/ProcessList.h"

namespace stashwell {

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
    for (const ProcessInfo& process : *running) {
        if (process.pid <= 0 || !screenshotProcessNames().contains(process.name)) continue;
        if (afterWallSeconds <= 0 || double(process.startSeconds) >= afterWallSeconds) return true;
    }
    return false;
}

}  // namespace stashwell
