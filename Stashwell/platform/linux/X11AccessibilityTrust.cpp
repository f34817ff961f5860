/*
 * Asks the X server for both extensions at the first call that gets a display and keeps the
 * answer, a no as much as a yes.
 */
#include "platform/linux/X11AccessibilityTrust.h"

#include "platform/linux/X11Display.h"

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/XTest.h>

namespace stashwell {

bool X11AccessibilityTrust::isTrusted() {
    if (answer_) return *answer_;
    const auto display = X11Display::shared();
    if (!display) return false;  // asked again later: the display may come back
    int event = 0, error = 0, major = 0, minor = 0, opcode = 0;
    const bool xtest = XTestQueryExtension(display->get(), &event, &error, &major, &minor);
    bool xinput = false;
    if (XQueryExtension(display->get(), "XInputExtension", &opcode, &event, &error)) {
        int wantedMajor = 2, wantedMinor = 1;
        // The call overwrites both numbers with the version the server agrees to, so a server
        // limited to 2.0 leaves 2 and 0 and fails the test.
        xinput = XIQueryVersion(display->get(), &wantedMajor, &wantedMinor) == Success &&
                 (wantedMajor > 2 || (wantedMajor == 2 && wantedMinor >= 1));
    }
    answer_ = xtest && xinput;
    return *answer_;
}

}  // namespace stashwell
