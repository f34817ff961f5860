// The connections to the X server: the backends that only send requests and
// read their answers share one, which goes when the last of them goes.
#include "platform/linux/DesktopEntryIndex.h"
#include "platform/linux/TrayStatusItem.h"
#include "platform/linux/X11AccessibilityTrust.h"
#include "platform/linux/X11Display.h"
#include "platform/linux/X11ScreenGrabber.h"
#include "platform/linux/X11Workspace.h"
#include "platform/linux/XTestKeySynthesizer.h"

#include <gtest/gtest.h>
#include <QDir>

namespace stashwell {
namespace {

// Every connection is a descriptor of the process (a socket: a link to
// nothing the file system holds, hence System).
qsizetype openDescriptors() {
    return QDir(QStringLiteral("/proc/self/fd"))
        .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot)
        .size();
}

TEST(X11DisplayTest, TheBackendsThatOnlyAskShareOneConnection) {
    const qsizetype before = openDescriptors();
    {
        X11Workspace workspace(DesktopEntryIndex({}, "C"));
        XTestKeySynthesizer keys;
        X11ScreenGrabber screens;
        X11AccessibilityTrust trust;
        trust.isTrusted();                 // asks for the extensions pasting needs
        TrayStatusItem::trayForeground();  // reads the tray's colours
        EXPECT_EQ(openDescriptors(), before + 1);
        EXPECT_EQ(X11Display::shared().get(), X11Display::shared().get());
    }
    EXPECT_EQ(openDescriptors(), before) << "the shared connection closes with its last holder";
}

TEST(X11DisplayTest, AListeningBackendHasAConnectionOfItsOwn) {
    const std::shared_ptr<X11Display> shared = X11Display::shared();
    const std::unique_ptr<X11Display> own = X11Display::open();
    ASSERT_TRUE(shared && own);
    EXPECT_NE(shared->get(), own->get());
}

}  // namespace
}  // namespace stashwell
