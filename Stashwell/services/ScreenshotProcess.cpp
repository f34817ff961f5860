#include "services/ScreenshotProcess.h"

#include "platform/ProcessList.h"

namespace stashwell {

const QStringList& screenshotProcessNames() {
    static const QStringList names = [] {
        QStringList list;
        for (const char* name : {"gnome-screenshot", "spectacle", "flameshot", "xfce4-screenshooter", "maim", "scrot",
                                 "grim", "ksnip", "shutter", "deepin-screenshot", "mate-screenshot",
                                 "screengrab", "import", "screencapture", "screencaptureui"})
            list << QString::fromLatin1(name).left(15);
        return list;
    }();
    return names;
}

bool isScreenshotProcessRunning(ProcessList& processes, double afterWallSeconds) {
    for (const ProcessInfo& process : processes.processes()) {
        if (process.pid <= 0 || !screenshotProcessNames().contains(process.name)) continue;
        if (afterWallSeconds <= 0 || double(process.startSeconds) >= afterWallSeconds) return true;
    }
    return false;
}

}  // namespace stashwell
