// The palette on a real X server with a window manager: the real shell on
// the Linux platform records copies made by another program, the panel comes
// up through the program's own "stashwell://open" route over a window of
// the test's own (a Tk entry in another process), lists the copies newest
// first, filters them as the query is typed, moves the selection with the
// arrows, pastes the selected one into that window with Return, and hides
// with Escape. Control shortcuts are typed as hands type them, through
// XTest: Control down, the key down and up, Control up. Into a terminal
// (a window of the test's own that behaves like one) the palette pastes
// with Ctrl+Shift+V, and Ctrl+Z soon after takes exactly that paste back.
#include <QAbstractItemModel>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListView>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "MarrowdeckCore/History/HistoryRepository.h"
#include "app/AppDelegate.h"
#include "foundation/PreferenceKeys.h"
#include "foundation/Preferences.h"
#include "palette/PaletteModel.h"
#include "platform/Platform.h"
#include "platform/Workspace.h"
#include "services/RemindersService.h"
#include "support/qt/DesktopHands.h"
#include "support/qt/OpenboxSession.h"
#include "support/qt/RealShell.h"
#include "views/panel/PanelController.h"

#include <X11/keysym.h>

namespace stashwell {
namespace {

constexpr int deadlineMs = 60000;

bool waitFor(const std::function<bool()>& condition) { return QTest::qWaitFor(condition, deadlineMs); }

using testsupport::copyWithXclip;
using testsupport::OtherProgramWindow;
using Keyboard = testsupport::XTestHands;

class PaletteEndToEndTest : public ::testing::Test {
protected:
    // The window the palette pastes into.
    virtual OtherProgramWindow::Options targetWindow() const { return {}; }

    void SetUp() override {
        ASSERT_TRUE(testsupport::startOpenbox(windowManager, data.path())) << "openbox did not start";

        // Every file the program keeps goes to the test's folder.
        platform = testsupport::makeLinuxPlatformIn(data.path());
        preferences = std::make_unique<Preferences>(*platform->userDefaults);
        // A returning user: the tour, which stays until it is finished or
        // skipped, was seen on an earlier launch.
        preferences->set(pref::hasSeenWelcome, true);
        delegate = testsupport::launchShell(*platform, *preferences, data.path());
        ASSERT_TRUE(delegate) << "the program did not launch";
        // A launch shows the palette. It goes before the paste target comes,
        // as a user would close it: while it is still taking the focus, it
        // would contend with the new window for it.
        ASSERT_TRUE(waitFor([this] { return panelHasFocus(); })) << "the launch did not show the palette";
        panel().hide(QStringLiteral("test"));
        ASSERT_TRUE(waitFor([this] { return !panel().panel()->isVisible(); }));

        target = std::make_unique<OtherProgramWindow>(targetWindow());
        ASSERT_TRUE(target->start()) << "the paste target never said it was up";
        // The window manager has given the entry the focus: it is the window in front.
        ASSERT_TRUE(waitFor([this] {
            const std::optional<RunningApplication> front = platform->workspace->frontmostApplication();
            return front && front->processId != QCoreApplication::applicationPid();
        })) << "the paste target never came to the front";
    }

    void TearDown() override {
        delegate.reset();
        target.reset();
        windowManager.kill();
        windowManager.waitForFinished();
    }

    QString targetOutput() { return target->output(); }
    PanelController& panel() { return *delegate->panel(); }
    bool panelHasFocus() { return panel().isVisible() && panel().panel()->isActiveWindow(); }
    // Opens the palette through the program's own route, as the double tap
    // of Control does through the key interceptor.
    void open() { delegate->handleURL({QStringLiteral("stashwell://open")}); }
    PaletteModel& model() { return *delegate->model(); }
    RemindersService& reminders() { return *delegate->reminders(); }

    QTemporaryDir data;
    QProcess windowManager;
    std::unique_ptr<OtherProgramWindow> target;
    std::unique_ptr<Platform> platform;
    std::unique_ptr<Preferences> preferences;
    std::unique_ptr<AppDelegate> delegate;
};

QStringList titles(const QAbstractItemModel& rows) {
    QStringList result;
    for (int row = 0; row < rows.rowCount(); ++row) result.append(rows.index(row, 0).data().toString());
    return result;
}

TEST_F(PaletteEndToEndTest, ThePanelComesUpWithTheFocusOverTheWindowInFrontAndEscapeHidesIt) {
    for (int round = 0; round < 2; ++round) {
        open();
        ASSERT_TRUE(waitFor([this] { return panelHasFocus(); }))
            << "the panel did not come up with the focus in round " << round;
        ASSERT_TRUE(panel().previousApp()) << "no window was remembered as the paste target";
        EXPECT_EQ(panel().panel()->size(), QSize(PanelController::width, PanelController::height));
        EXPECT_TRUE(panel().panel()->windowFlags().testFlag(Qt::FramelessWindowHint));
        EXPECT_TRUE(panel().panel()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        // The keys go to the palette: the focus is inside the panel.
        QWidget* focus = QApplication::focusWidget();
        ASSERT_TRUE(focus);
        EXPECT_EQ(focus->window(), panel().panel());

        QTest::keyClick(focus, Qt::Key_Escape);
        EXPECT_TRUE(waitFor([&] { return !panel().panel()->isVisible(); }))
            << "Escape did not hide the panel";
        // The window manager passes the focus on a moment after the panel
        // leaves; a user's next opening comes after that. (Opened while no
        // window at all is in front, the palette has no paste target.)
        EXPECT_TRUE(waitFor([&] { return platform->workspace->frontmostApplication().has_value(); }))
            << "no window took the focus after the panel";
    }
}

TEST_F(PaletteEndToEndTest, CopiesAreListedFilteredAndPastedIntoTheWindowInFront) {
    const QList<QByteArray> copies{"alpha one", "beta shared", "gamma shared"};
    for (const QByteArray& text : copies) {
        copyWithXclip(text);
        ASSERT_TRUE(waitFor([&] { return delegate->repository()->itemCount() >= copies.indexOf(text) + 1; }))
            << "not recorded: " << text.constData();
    }

    open();
    ASSERT_TRUE(waitFor([this] { return panelHasFocus(); })) << "the panel did not come up with the focus";
    ASSERT_TRUE(panel().previousApp()) << "no window was remembered as the paste target";

    auto* list = panel().panel()->findChild<QListView*>(QStringLiteral("resultList"));
    ASSERT_TRUE(list) << "the panel has no result list";
    QAbstractItemModel& rows = *list->model();
    EXPECT_EQ(titles(rows).mid(0, 3), (QStringList{"gamma shared", "beta shared", "alpha one"}));

    QWidget* typing = QApplication::focusWidget();
    ASSERT_TRUE(typing);
    QTest::keyClicks(typing, QStringLiteral("shared"));
    ASSERT_TRUE(waitFor([&] { return rows.rowCount() == 2; }))
        << "typed into " << typing->metaObject()->className() << ", query \""
        << model().search().query().toStdString() << "\", rows: " << titles(rows).join(" | ").toStdString();
    EXPECT_EQ(titles(rows), (QStringList{"gamma shared", "beta shared"}));
    EXPECT_EQ(model().search().selectedIndex(), std::optional<int>(0));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(model().search().selectedIndex(), std::optional<int>(1));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(model().search().selectedID(),
              std::optional(QStringLiteral("i-") +
                            QString::fromStdString(model().search().rows().at(1).item()->id)));

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(waitFor([&] { return targetOutput().contains("TEXT:beta shared"); }))
        << "the pasted text did not reach the window in front: " << targetOutput().toStdString();
    EXPECT_TRUE(waitFor([&] { return !panel().panel()->isVisible(); }));

    open();
    ASSERT_TRUE(waitFor([this] { return panelHasFocus(); }));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_TRUE(waitFor([&] { return !panel().panel()->isVisible(); }));
}

TEST_F(PaletteEndToEndTest, ControlShortcutsTypedTheUsualWayReachThePalette) {
    int copies = 0;
    for (const QByteArray& text : {QByteArray("alpha one"), QByteArray("beta two")}) {
        copyWithXclip(text);
        ++copies;
        ASSERT_TRUE(waitFor([&] { return delegate->repository()->itemCount() == copies; }));
    }
    Keyboard keyboard;
    ASSERT_TRUE(keyboard.isConnected());

    open();
    ASSERT_TRUE(waitFor([&] { return panelHasFocus() && keyboard.focusIs(panel().panel()->winId()); }));
    // Ctrl+K shows the actions (the footer says so), Escape closes them.
    keyboard.control(XK_k);
    EXPECT_TRUE(waitFor([&] { return model().overlay() == std::optional(PaletteOverlay::actions); }))
        << "Ctrl+K showed no actions";
    keyboard.tap(XK_Escape);
    ASSERT_TRUE(waitFor([&] { return !model().overlay(); }));
    // Ctrl+Y previews the selected item, and closes the preview again.
    keyboard.control(XK_y);
    EXPECT_TRUE(waitFor([&] { return model().overlay() == std::optional(PaletteOverlay::preview); }))
        << "Ctrl+Y showed no preview";
    keyboard.control(XK_y);
    ASSERT_TRUE(waitFor([&] { return !model().overlay(); }));
    // Ctrl+C copies the selected item (the newest) and hides the palette.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    keyboard.control(XK_c);
    EXPECT_TRUE(waitFor([&] { return !panel().panel()->isVisible(); })) << "Ctrl+C did not copy";
    EXPECT_TRUE(waitFor([&] { return platform->pasteboard->text() == std::optional<QString>("alpha one"); }));

    // Ctrl+1 pastes the first row into the window in front.
    ASSERT_TRUE(waitFor([&] { return platform->workspace->frontmostApplication().has_value(); }));
    open();
    ASSERT_TRUE(waitFor([&] { return panelHasFocus() && keyboard.focusIs(panel().panel()->winId()); }));
    const QString first =
        titles(*panel().panel()->findChild<QListView*>(QStringLiteral("resultList"))->model()).value(0);
    keyboard.control(XK_1);
    EXPECT_TRUE(waitFor([&] { return targetOutput().contains("TEXT:" + first); }))
        << "Ctrl+1 pasted nothing: " << targetOutput().toStdString();
}

class TerminalEndToEndTest : public PaletteEndToEndTest {
protected:
    OtherProgramWindow::Options targetWindow() const override {
        return {.windowClass = QStringLiteral("alacritty"),
                .title = QStringLiteral("terminal"),
                .text = QStringLiteral("$ ls "),
                .terminalKeys = true};
    }
};

TEST_F(TerminalEndToEndTest, APastedTextIsTakenBackByCtrlZAndNothingElse) {
    preferences->set(pref::undoPaste, true);
    Keyboard keyboard;
    ASSERT_TRUE(keyboard.isConnected());
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const QByteArray text = round == 0 ? "hello" : "world";
        copyWithXclip(text);
        ASSERT_TRUE(waitFor([&] { return delegate->repository()->itemCount() == round + 1; }));
        target->clearOutput();
        open();
        ASSERT_TRUE(waitFor([&] { return panelHasFocus() && keyboard.focusIs(panel().panel()->winId()); }));
        keyboard.tap(XK_Return);
        ASSERT_TRUE(waitFor([&] { return targetOutput().contains("TEXT:$ ls " + text); }))
            << "the paste did not reach the terminal: " << targetOutput().toStdString();
        keyboard.control(XK_z);
        EXPECT_TRUE(waitFor([&] { return targetOutput().endsWith("TEXT:$ ls \n"); }))
            << "the paste was not taken back: " << targetOutput().toStdString();
        QTest::qWait(300);
        EXPECT_TRUE(targetOutput().endsWith("TEXT:$ ls \n")) << "more than the paste was taken back";
        EXPECT_EQ(targetOutput().count("TEXT:"), 1 + text.size()) << "one BackSpace a character";
        EXPECT_FALSE(targetOutput().contains("SUSPEND")) << "Ctrl+Z reached the terminal as well";
        // Without a paste of ours just before, Ctrl+Z is the terminal's.
        keyboard.control(XK_z);
        EXPECT_TRUE(waitFor([&] { return targetOutput().contains("SUSPEND"); }));
    }
}

// The reminders scope on the real program: the reminders are task files in
// a folder of the test's own, and every step is typed as hands type it.
class RemindersEndToEndTest : public PaletteEndToEndTest {
protected:
    void SetUp() override {
        previousDataHome = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", data.filePath(QStringLiteral("xdg-data")).toUtf8());
        PaletteEndToEndTest::SetUp();
    }
    void TearDown() override {
        PaletteEndToEndTest::TearDown();
        if (previousDataHome.isNull())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", previousDataHome);
    }
    // Every reminder file of the folder's lists, by name, with its text.
    QMap<QString, QByteArray> reminderFiles() const {
        QMap<QString, QByteArray> files;
        const QDir root(data.filePath(QStringLiteral("xdg-data/Stashwell/Reminders")));
        for (const QString& list : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            for (const QFileInfo& file : QDir(root.filePath(list)).entryInfoList({QStringLiteral("*.ics")}))
                files.insert(file.fileName(), [&] {
                    QFile read(file.filePath());
                    return read.open(QIODevice::ReadOnly) ? read.readAll() : QByteArray();
                }());
        return files;
    }
    bool oneFileHolds(const QByteArray& text) const {
        const auto files = reminderFiles();
        return std::count_if(files.begin(), files.end(),
                             [&](const QByteArray& file) { return file.contains(text); }) == 1;
    }

    // Whether the widget of that name holds the keyboard focus.
    static bool focusIs(const char* name) {
        return QApplication::focusWidget() &&
               QApplication::focusWidget()->objectName() == QLatin1String(name);
    }

    QByteArray previousDataHome;
};

TEST_F(RemindersEndToEndTest, RemindersAreAddedRenamedDeletedAndCompletedInTheirFiles) {
    Keyboard keyboard;
    ASSERT_TRUE(keyboard.isConnected());
    open();
    ASSERT_TRUE(waitFor([&] { return panelHasFocus() && keyboard.focusIs(panel().panel()->winId()); }));
    // One Tab at a time: a Tab sent before the last one was taken would
    // carry the scope past the reminders.
    for (int tabs = 0; tabs < 8 && model().search().scope() != PaletteScope::reminders; ++tabs) {
        const PaletteScope before = model().search().scope();
        keyboard.tap(XK_Tab);
        ASSERT_TRUE(waitFor([&] { return model().search().scope() != before; }))
            << "Tab moved to no other scope";
    }
    ASSERT_EQ(model().search().scope(), PaletteScope::reminders);

    // Return connects: the folder and a first list are made.
    keyboard.tap(XK_Return);
    ASSERT_TRUE(waitFor([&] { return reminders().access() == RemindersService::Access::granted; }));

    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Buy milk"));
    keyboard.tap(XK_Return);
    ASSERT_TRUE(waitFor([&] { return oneFileHolds("SUMMARY:Buy milk\r\n"); }))
        << "no file for the new reminder";
    ASSERT_TRUE(waitFor([&] { return reminders().items().size() == 1; }));
    EXPECT_EQ(model().search().query(), QString());
    RemindersTab& tab = model().remindersTab();
    const QString milk = reminders().items().first().id;
    ASSERT_TRUE(waitFor([&] { return tab.selectedID() == milk; })) << "the new reminder is not selected";

    // Ctrl+E renames it in place: the keys go to its field, Return saves.
    keyboard.control(XK_e);
    ASSERT_TRUE(waitFor([&] { return tab.editingID() == milk && focusIs("reminderRenameField"); }))
        << "Ctrl+E started no rename";
    keyboard.tap(XK_End);
    keyboard.type(" today");
    ASSERT_TRUE(waitFor([&] { return tab.editText() == "Buy milk today"; }))
        << "typed into the field: " << tab.editText().toStdString();
    keyboard.tap(XK_Return);
    EXPECT_TRUE(waitFor([&] { return oneFileHolds("SUMMARY:Buy milk today\r\n"); }))
        << "not renamed in its file";
    EXPECT_FALSE(tab.editingID());
    ASSERT_TRUE(waitFor([&] { return focusIs("searchField"); }))
        << "the search field did not take the keys back";

    // A second reminder, deleted with Ctrl+Backspace once the card is confirmed.
    keyboard.type("pay rent");
    ASSERT_TRUE(waitFor([&] { return model().search().query() == "pay rent"; }));
    keyboard.tap(XK_Return);
    ASSERT_TRUE(waitFor([&] { return oneFileHolds("SUMMARY:pay rent\r\n"); }))
        << "no file for the second reminder";
    ASSERT_TRUE(waitFor([&] {
        return reminders().items().size() == 2 && tab.selectedReminder() &&
               tab.selectedReminder()->title == "pay rent";
    }));
    keyboard.control(XK_BackSpace);
    ASSERT_TRUE(waitFor([&] {
        return model().overlay() && model().overlay()->kind() == PaletteOverlay::confirm;
    })) << "Ctrl+Backspace asked nothing";
    EXPECT_EQ(reminderFiles().size(), 2) << "deleted before the confirmation";
    keyboard.tap(XK_Return);
    EXPECT_TRUE(waitFor([&] { return reminderFiles().size() == 1; }))
        << "the deleted reminder's file is still there";
    EXPECT_TRUE(oneFileHolds("SUMMARY:Buy milk today\r\n"));
    ASSERT_TRUE(waitFor([&] { return reminders().items().size() == 1 && tab.selectedID() == milk; }));

    // Return on the selected reminder completes it in its file.
    keyboard.tap(XK_Return);
    EXPECT_TRUE(waitFor([&] { return oneFileHolds("STATUS:COMPLETED\r\n"); })) << "not completed in its file";
    EXPECT_TRUE(waitFor([&] { return reminders().items().isEmpty(); }));

    EXPECT_EQ(reminderFiles().size(), 1);
}

}  // namespace
}  // namespace stashwell
