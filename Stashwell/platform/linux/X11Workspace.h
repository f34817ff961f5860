#pragma once
// The workspace on an EWMH window manager: the front window is
// _NET_ACTIVE_WINDOW while that window is on screen, else the application
// window on screen that holds the keyboard focus; its application is told by WM_CLASS and
// _NET_WM_PID, its title by _NET_WM_NAME (WM_NAME when absent), and an
// application is brought back by asking the window manager to activate its
// window. Names and icons come from the installed desktop files.
#include "platform/Workspace.h"
#include "platform/linux/DesktopEntryIndex.h"

#include <memory>

namespace stashwell {

class X11Display;

class X11Workspace final : public Workspace {
public:
    explicit X11Workspace(
        DesktopEntryIndex entries = DesktopEntryIndex(DesktopEntryIndex::standardFolders()));
    ~X11Workspace() override;

    std::optional<RunningApplication> frontmostApplication() override;
    std::optional<QString> frontWindowTitle() override;
    Result<void> activate(const RunningApplication& application) override;
    // Through xdg-open (XdgOpen).
    Result<void> openUrl(const QUrl& url, QObject* context,
                         std::function<void(PlatformError)> notOpened) override;
    using Workspace::openUrl;
    QString applicationName(const QString& bundleIdentifier) override;
    QIcon applicationIcon(const QString& bundleIdentifier) override;
    QIcon applicationIconForName(const QString& name) override;
    // A compositing manager owns the _NET_WM_CM_Sn selection of the screen.
    bool isCompositing() override;

private:
    unsigned long activeWindow() const;
    // The window itself, or the nearest ancestor that carries WM_CLASS.
    unsigned long applicationWindow(unsigned long window) const;
    unsigned long windowOfApplication(const RunningApplication& application) const;
    // The application window in front, or None.
    unsigned long frontWindow() const;
    // Mapped, with every ancestor mapped: on screen, not hidden or minimised.
    bool isOnScreen(unsigned long window) const;

    std::shared_ptr<X11Display> display_;
    DesktopEntryIndex entries_;
};

}  // namespace stashwell
