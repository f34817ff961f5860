#pragma once
// Opens links and files with the desktop's own handler: xdg-open, run
// directly. Qt's way (QDesktopServices) writes the whole link to the
// terminal and the log when it finds no browser, and lets xdg-open write it
// to our terminal too; a sign-in link carries its state and code challenge.
// Here neither the link nor anything xdg-open says reaches our terminal or
// log, and xdg-open's exit tells whether the link was opened.
#include <QObject>
#include <QUrl>

#include <functional>

#include "platform/Result.h"

namespace stashwell {

class XdgOpen {
public:
    // Starts the handler. Fails at once when there is none to start;
    // `notOpened` runs later, on the main thread, when the handler started
    // but could not open the link (xdg-open found no browser), unless
    // `context` is gone by then. The reasons never hold the link.
    static Result<void> open(const QUrl& url, QObject* context, std::function<void(PlatformError)> notOpened);
};

}  // namespace stashwell
