#pragma once
// The walk's desktop and the hands and eyes it uses: the private session
// (openbox, a keyring on the test's own bus, an XEmbed tray), the program
// launched on it, and what a person does and sees there: keys through
// XTest, clicks on what the accessible elements show, the history and the
// reminder files read back. The steps of the walk are in the .cpp.
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QProcess>
#include <QScopeGuard>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "MarrowdeckCore/History/HistoryDatabase.h"
#include "MarrowdeckCore/History/HistoryRepository.h"
#include "MarrowdeckCore/History/SearchQuery.h"
#include "MarrowdeckCore/History/SearchScope.h"
#include "app/AppDelegate.h"
#include "calendar/CalendarService.h"
#include "calendar/GoogleCalendarService.h"
#include "foundation/PreferenceKeys.h"
#include "foundation/Preferences.h"
#include "markup/MarkupEditor.h"
#include "palette/PaletteModel.h"
#include "platform/KeyTap.h"
#include "platform/Platform.h"
#include "platform/StatusItem.h"
#include "platform/Workspace.h"
#include "services/RemindersService.h"
#include "support/qt/ContrastRatio.h"
#include "support/qt/DesktopHands.h"
#include "support/qt/OpenboxSession.h"
#include "support/qt/RealShell.h"
#include "support/qt/ScreenReader.h"
#include "support/qt/TestDeadline.h"
#include "views/kit/SymbolTile.h"
#include "views/kit/Theme.h"
#include "views/markup/MarkupCanvas.h"
#include "views/markup/MarkupView.h"
#include "views/onboarding/OnboardingView.h"
#include "views/panel/PanelController.h"
#include "views/settings/SettingsPanel.h"

#include <X11/keysym.h>

namespace stashwell::walktest {

using testsupport::findSeen;
using testsupport::OtherProgramWindow;
using testsupport::SeenElement;

inline bool waitFor(const std::function<bool()>& condition) {
    return QTest::qWaitFor(condition, testsupport::promptDeadlineMs);
}

class WalkEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(hands.isConnected());
        ASSERT_TRUE(testsupport::startOpenbox(windowManager, data.path())) << "openbox did not start";
        ASSERT_NO_FATAL_FAILURE(startKeyring());
        ASSERT_NO_FATAL_FAILURE(startTray());
        remindersFolder =
            QDir(qEnvironmentVariable("XDG_DATA_HOME")).filePath(QStringLiteral("Stashwell/Reminders"));
    }

    void TearDown() override {
        delegate.reset();
        target.reset();
        for (QProcess* process : {&tray, &windowManager}) {
            process->kill();
            process->waitForFinished();
        }
    }

    // A keyring on the test's own session bus, unlocked, so that what the
    // program keeps in it is read and written without anyone being asked.
    void startKeyring() {
        QProcess daemon;
        daemon.start(QStringLiteral("gnome-keyring-daemon"),
                     {QStringLiteral("--unlock"), QStringLiteral("--components=secrets")});
        ASSERT_TRUE(daemon.waitForStarted(testsupport::promptDeadlineMs)) << "no keyring daemon";
        daemon.write("walk-password");
        daemon.closeWriteChannel();
        ASSERT_TRUE(daemon.waitForFinished(testsupport::promptDeadlineMs) && daemon.exitCode() == 0)
            << "the keyring did not start";
    }

    // An XEmbed tray, up before the program so that its icon docks at once.
    void startTray() {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), data.path());
        tray.setProcessEnvironment(environment);
        tray.setStandardOutputFile(QProcess::nullDevice());
        tray.setStandardErrorFile(QProcess::nullDevice());
        tray.start(QStringLiteral("trayer"),
                   {QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--align"),
                    QStringLiteral("right"), QStringLiteral("--widthtype"), QStringLiteral("pixel"),
                    QStringLiteral("--width"), QStringLiteral("40"), QStringLiteral("--height"),
                    QStringLiteral("32"), QStringLiteral("--SetDockType"), QStringLiteral("true"),
                    QStringLiteral("--transparent"), QStringLiteral("false")});
        ASSERT_TRUE(tray.waitForStarted()) << "trayer did not start";
        ASSERT_TRUE(waitFor([] { return QSystemTrayIcon::isSystemTrayAvailable(); }))
            << "no tray took the tray selection";
    }

    PanelController& panel() { return *delegate->panel(); }
    QWidget& window() { return *panel().panel(); }
    PaletteModel& model() { return *delegate->model(); }
    RemindersService& reminders() { return *delegate->reminders(); }
    bool paletteHasKeys() {
        return panel().isVisible() && window().isActiveWindow() && hands.focusIs(window().winId());
    }
    bool paletteGone() { return !window().isVisible(); }

    // What the palette window shows, or the part of it in front.
    QWidget& front() {
        // A panel that was replaced lingers, hidden, until it is deleted.
        for (auto* settings : window().findChildren<SettingsPanel*>())
            if (settings->isVisible()) return *settings;
        for (auto* tour : window().findChildren<OnboardingView*>())
            if (tour->isVisible()) return *tour;
        return window();
    }
    bool shows(const QString& name) { return findSeen(front(), name).has_value(); }
    bool showsWhere(const std::function<bool(const QString&)>& matches) {
        return findSeen(front(), matches).has_value();
    }
    std::string screen() { return testsupport::describeScreen(front()); }

    // The control of that name in the part in front (a text of the same
    // words, such as a section's heading, is no control).
    std::optional<SeenElement> control(const QString& name) {
        for (const SeenElement& element : testsupport::readScreen(front()))
            if (element.name == name && element.role != QAccessible::StaticText) return element;
        return std::nullopt;
    }

    // Clicks the control of that name in the part in front, once it shows
    // and can be clicked.
    void click(const QString& name) {
        std::optional<SeenElement> element;
        ASSERT_TRUE(waitFor([&] {
            element = control(name);
            return element && !element->disabled && testsupport::canBeClicked(*element);
        })) << "nothing named \""
            << name.toStdString() << "\" to click; " << screen();
        hands.clickAt(element->rect.center());
    }

    // Whether the control of that name on the Settings page shows where the
    // pointer reaches it, with the page turned by the wheel when it is
    // below the fold.
    bool withinReach(const QString& name) {
        const auto reachable = [&] {
            const auto element = findSeen(front(), name);
            return element && testsupport::canBeClicked(*element);
        };
        for (int turns = 0; turns < 6 && !reachable(); ++turns)
            if (auto* settings = qobject_cast<SettingsPanel*>(&front()))
                hands.scrollDown(*settings->page(), 3);
        return waitFor(reachable);
    }

    // Whether the symbol on a button stands out from what is behind it
    // (its corner, clear of the symbol) as a symbol must.
    static bool symbolStandsOut(QWidget& button) {
        const QImage shown = button.grab().toImage();
        return testsupport::pixelsStandingOut(shown, shown.pixelColor(1, 1), 3.0) >= 10;
    }

    void doubleTapControl() {
        hands.tap(XK_Control_L);
        hands.tap(XK_Control_L);
    }

    // The items of the history, by id.
    static std::map<std::string, marrowdeck::ClipboardItem> itemsIn(
        const marrowdeck::HistoryRepository& history) {
        std::map<std::string, marrowdeck::ClipboardItem> items;
        for (marrowdeck::ClipboardItem& item :
             history.search(marrowdeck::SearchQuery{}, marrowdeck::SearchScope::all(), 1000))
            items.emplace(item.id, std::move(item));
        return items;
    }
    std::optional<marrowdeck::ClipboardItem> itemWithText(const std::string& text) {
        for (auto& [id, item] : itemsIn(*delegate->repository()))
            if (item.text == text) return item;
        return std::nullopt;
    }

    QStringList reminderFiles() const {
        QStringList texts;
        const QDir root(remindersFolder);
        for (const QString& list : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            for (const QFileInfo& file : QDir(root.filePath(list)).entryInfoList({QStringLiteral("*.ics")})) {
                QFile read(file.filePath());
                texts.append(read.open(QIODevice::ReadOnly) ? QString::fromUtf8(read.readAll()) : QString());
            }
        return texts;
    }

    void launchOnAFreshHome();
    void takeTheWelcomeTour();
    void copyInAnotherProgram();
    void searchAndPasteIntoTheWindowInFront();
    void pinWithTheActions();
    void visitEverySettingsPage();
    void switchTheAppearance();
    void markUpTheImageAndSaveIt();
    void openTheCalendarAndItsSettings();
    void signInToGoogleWithoutABrowser();
    void connectRemindersAndAddOne();
    void quitFromTheTray();
    void checkTheHistoryOnDisk();

    QTemporaryDir data;
    QProcess windowManager;
    QProcess tray;
    QString remindersFolder;
    testsupport::XTestHands hands;
    std::unique_ptr<OtherProgramWindow> target;
    std::unique_ptr<Platform> platform;
    std::unique_ptr<Preferences> preferences;
    std::unique_ptr<AppDelegate> delegate;

    // The history as the copies left it, and what the walk changed since.
    std::map<std::string, marrowdeck::ClipboardItem> copied;
    std::string pastedID;
    std::string pinnedID;
    std::string imageID;
};

}  // namespace stashwell::walktest
