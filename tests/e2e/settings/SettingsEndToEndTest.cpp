// The settings window of the real program on a real X server with a window
// manager, driven as hands drive it (XTest pointer clicks and key presses):
// a shortcut recorded on the General page opens the palette from anywhere,
// keeping one day of history prunes an older item, and copies made in an
// application added from the installed ones are not recorded while another
// application's are.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeySequenceEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "MarrowdeckCore/History/HistoryRepository.h"
#include "app/AppDelegate.h"
#include "foundation/HistoryDate.h"
#include "foundation/PreferenceKeys.h"
#include "foundation/Preferences.h"
#include "palette/PaletteModel.h"
#include "platform/Platform.h"
#include "platform/ShortcutRegistry.h"
#include "support/qt/DesktopHands.h"
#include "support/qt/OpenboxSession.h"
#include "support/qt/RealShell.h"
#include "views/panel/PanelController.h"
#include "views/settings/ApplicationPicker.h"
#include "views/settings/ClipboardSettings.h"
#include "views/settings/SettingsPanel.h"
#include "views/settings/ShortcutRecorder.h"

#include <X11/keysym.h>

namespace stashwell {
namespace {

// One launched shell carries three settings changes in a row, so later steps build on what earlier
// ones left behind. SetUp prepares the installed application and waits for the palette, and the
// test then opens the settings inside that same panel. Input goes out through the X server and
// comes back through the event loop, so each change is awaited in the preferences, the shortcut
// registry or the repository before the next step relies on it. Pruning has to leave the history
// empty, because the exclusion step counts from zero.
constexpr int deadlineMs = 60000;

// Returns as soon as the condition holds, so the minute is a limit and not a delay. Events are
// handled between tries, and the condition runs many times, so it must change nothing.
bool waitFor(const std::function<bool()>& condition) { return QTest::qWaitFor(condition, deadlineMs); }

using testsupport::copyWithXclip;
using testsupport::OtherProgramWindow;

class SettingsEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testsupport::startOpenbox(windowManager, data.path())) << "openbox did not start";

        // One installed application: the window the copies are made in.
        const QString applications = data.filePath(QStringLiteral("share/applications"));
        ASSERT_TRUE(QDir().mkpath(applications));
        // The file name without its suffix is the identifier expected among the exclusions later,
        // and StartupWMClass is the class given to the notes window. Change these together.
        QFile entry(applications + QStringLiteral("/org.example.Notes.desktop"));
        ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
        entry.write(
            "[Desktop Entry]\nType=Application\nName=Example Notes\nExec=notes\nStartupWMClass=notes\n");
        entry.close();
        // Set before the platform is built and the shell launched, so that both start with the
        // folder holding the entry.
        qputenv("XDG_DATA_HOME", QFile::encodeName(data.filePath(QStringLiteral("share"))));

        platform = testsupport::makeLinuxPlatformIn(data.path());
        preferences = std::make_unique<Preferences>(*platform->userDefaults);
        // Must come before the launch: the tour of a first launch stays until it is finished or
        // skipped.
        preferences->set(pref::hasSeenWelcome, true);
        delegate = testsupport::launchShell(*platform, *preferences, data.path());
        ASSERT_TRUE(delegate) << "the program did not launch";
        ASSERT_TRUE(waitFor([this] { return panelHasFocus(); })) << "the launch did not show the palette";
    }

    void TearDown() override {
        // The shell goes first, while the platform and preferences it was given by reference still
        // exist and the window manager still runs.
        delegate.reset();
        notes.reset();
        other.reset();
        windowManager.kill();
        windowManager.waitForFinished();
    }

    PanelController& panel() { return *delegate->panel(); }
    PaletteModel& model() { return *delegate->model(); }
    bool panelHasFocus() { return panel().isVisible() && panel().panel()->isActiveWindow(); }
    // Searched anew on each call and null while the panel holds no settings, which is what the
    // waits test.
    SettingsPanel* settings() { return panel().panel()->findChild<SettingsPanel*>(); }
    // Fills the caller's pointer before anything can fail, so TearDown can close the window. It
    // returns void because the ASSERT macros leave with a plain return.
    void startWindow(std::unique_ptr<OtherProgramWindow>& window, const QString& windowClass) {
        OtherProgramWindow::Options options;
        options.windowClass = windowClass;
        options.title = windowClass;
        window = std::make_unique<OtherProgramWindow>(options);
        ASSERT_TRUE(window->start()) << qPrintable(windowClass) << " never said it was up";
        ASSERT_TRUE(waitFor([&] {
            const auto front = platform->workspace->frontmostApplication();
            return front && front->windowClass.compare(windowClass, Qt::CaseInsensitive) == 0;
        })) << qPrintable(windowClass)
            << " never came to the front";
    }

    QTemporaryDir data;
    QProcess windowManager;
    std::unique_ptr<OtherProgramWindow> notes;
    std::unique_ptr<OtherProgramWindow> other;
    testsupport::XTestHands hands;
    std::unique_ptr<Platform> platform;
    std::unique_ptr<Preferences> preferences;
    std::unique_ptr<AppDelegate> delegate;
};

TEST_F(SettingsEndToEndTest, AShortcutTheRetentionAndAnExclusionChangedInTheWindowTakeEffect) {
    // A shortcut recorded on the General page.
    model().openSettings(SettingsSection::general);
    ASSERT_TRUE(waitFor([this] { return settings() != nullptr; }));
    // The recorder is found by its object name, which equals the shortcut's name.
    auto* recorder = settings()->page()->findChild<ShortcutRecorder*>(shortcutName::openPalette);
    ASSERT_TRUE(recorder);
    hands.click(*recorder->field());
    ASSERT_TRUE(waitFor([&] { return recorder->field()->hasFocus(); })) << "the shortcut field took no focus";
    hands.chord({XK_Control_L, XK_Alt_L}, XK_j);
    const QKeyCombination keys(Qt::ControlModifier | Qt::AltModifier, Qt::Key_J);
    ASSERT_TRUE(waitFor([&] { return delegate->shortcuts().shortcut(shortcutName::openPalette) == keys; }))
        << "recorded: " << recorder->field()->keySequence().toString().toStdString();
    // Hidden first, and awaited, so that the panel being visible again can only come from the
    // chord.
    panel().hide(QStringLiteral("test"));
    ASSERT_TRUE(waitFor([this] { return !panel().isVisible(); }));
    hands.chord({XK_Control_L, XK_Alt_L}, XK_j);
    ASSERT_TRUE(waitFor([this] { return panel().isVisible(); }))
        << "the recorded shortcut did not open the palette";

    // Keeping one day of history, chosen on the Clipboard page.
    const auto old = historyDate(QDateTime::currentDateTimeUtc().addDays(-3));
    delegate->repository()->recordItem(
        marrowdeck::ClipboardItem::textItem("three days old", std::nullopt, std::nullopt, old));
    model().openSettings(SettingsSection::general);
    ASSERT_TRUE(waitFor([this] { return settings() != nullptr && panelHasFocus(); }));
    hands.click(*settings()->sidebarRow(SettingsSection::clipboard));
    ASSERT_TRUE(waitFor([this] { return qobject_cast<ClipboardSettings*>(settings()->page()) != nullptr; }))
        << "the sidebar click did not show the Clipboard page";
    // Taken only after the wait, since the cast gives null while another page is shown.
    auto* clipboard = qobject_cast<ClipboardSettings*>(settings()->page());
    hands.click(*clipboard->keepFor());
    // Gives the opened list time to take the keys. Home then goes to its first entry, so one day
    // must stay the first choice.
    QTest::qWait(300);
    hands.tap(XK_Home);
    hands.tap(XK_Return);
    ASSERT_TRUE(waitFor([this] { return preferences->get(pref::retentionDays) == 1; }))
        << "kept: " << preferences->get(pref::retentionDays);
    // The item is three days old against a limit of one. Zero also means that nothing else was in
    // the history.
    EXPECT_TRUE(waitFor([this] { return delegate->repository()->itemCount() == 0; })) << "nothing was pruned";

    // An application picked from the installed ones, below the fold.
    hands.scrollDown(*clipboard, 10);
    hands.click(*clipboard->addButton());
    ASSERT_TRUE(waitFor([&] { return clipboard->picker() && clipboard->picker()->isVisible(); }));
    QListWidget* apps = clipboard->picker()->list();
    QListWidgetItem* notesItem = nullptr;
    // Compares with the Name of the desktop entry; the pointer stays null if no row matches.
    for (int row = 0; row < apps->count(); ++row)
        if (apps->item(row)->text() == u"Example Notes") notesItem = apps->item(row);
    ASSERT_TRUE(notesItem) << "the installed application is not offered";
    // Scrolling comes before the rectangle is read: visualItemRect is relative to the viewport,
    // and a row out of view would put the double click outside the list.
    apps->scrollToItem(notesItem);
    QTest::qWait(100);
    hands.clickAt(apps->viewport()->mapToGlobal(apps->visualItemRect(notesItem).center()), 2);
    ASSERT_TRUE(waitFor([this] {
        return preferences->get(pref::excludedBundleIDs).contains(QStringLiteral("org.example.Notes"));
    })) << "the double click did not add the application";

    panel().hide(QStringLiteral("test"));
    startWindow(notes, QStringLiteral("notes"));
    // xclip is a program of its own, so the copy counts as made in the notes only because
    // startWindow waited for that window to be in front.
    copyWithXclip("copied in the notes");
    startWindow(other, QStringLiteral("other"));
    copyWithXclip("copied in another window");
    ASSERT_TRUE(waitFor([this] { return delegate->repository()->itemCount() >= 1; }));
    // Both texts contain "copied", so a recorded copy from the notes would show here, either as a
    // second item or as the wrong text.
    const auto items = delegate->repository()->searchText("copied", marrowdeck::SearchScope::all(), 10);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].text, std::optional<std::string>("copied in another window"));
}

}  // namespace
}  // namespace stashwell
