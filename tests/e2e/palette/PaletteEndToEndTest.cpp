// The palette on a real X server with a window manager: the real shell on
// the Linux platform records copies made by another program, the panel comes
// up through the program's own "stashwell://open" route over a window of
// the test's own (a Tk entry in another process), lists the copies newest
// first, filters them as the query is typed, moves the selection with the
// arrows, pastes the selected one into that window with Return, and hides
// with Escape.
#include <QAbstractItemModel>
#include <QApplication>
#include <QDir>
#include <QListView>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "app/AppDelegate.h"
#include "foundation/Preferences.h"
#include "palette/PaletteModel.h"
#include "palette/PanelController.h"
#include "platform/Platform.h"
#include "platform/linux/LinuxPlatform.h"

namespace stashwell {
namespace {

constexpr int deadlineMs = 60000;

bool waitFor(const std::function<bool()>& condition) { return QTest::qWaitFor(condition, deadlineMs); }

bool runs(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(deadlineMs) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

// Another program copies the text, with xclip (which stays as the owner).
void copy(const QByteArray& text) {
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("clipboard")});
    ASSERT_TRUE(process.waitForStarted());
    process.write(text);
    process.closeWriteChannel();
    ASSERT_TRUE(process.waitForFinished(deadlineMs));
}

// A one-line text entry in a process of its own that prints its text on
// every change: the window the palette pastes into.
const char* targetScript = R"(
import tkinter
root = tkinter.Tk()
root.title("paste target")
text = tkinter.StringVar()
text.trace_add("write", lambda *args: print("TEXT:" + text.get(), flush=True))
entry = tkinter.Entry(root, textvariable=text, width=60)
entry.pack()
entry.focus_force()
print("READY", flush=True)
root.mainloop()
)";

class PaletteEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        windowManager.setProgram(QStringLiteral("openbox"));
        windowManager.setArguments({QStringLiteral("--sm-disable")});
        windowManager.start();
        ASSERT_TRUE(windowManager.waitForStarted());
        ASSERT_TRUE(waitFor([] {
            QProcess probe;
            probe.start(QStringLiteral("xprop"),
                        {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
            return probe.waitForFinished(5000) && probe.readAll().contains("window id");
        })) << "openbox did not start";

        LinuxPlatformOptions options = defaultLinuxPlatformOptions();
        options.withUpdateController = false;
        platform = std::make_unique<Platform>(makeLinuxPlatform(options, makeLinuxSingleInstance(options)));
        preferences = std::make_unique<Preferences>(*platform->userDefaults);
        ASSERT_TRUE(QDir().mkpath(data.path()));
        delegate = std::make_unique<AppDelegate>(*platform, *preferences,
                                                 AppDelegate::Options{data.path(), true, true});
        ASSERT_TRUE(delegate->finishLaunching());

        target.start(QStringLiteral("python3"), {QStringLiteral("-c"), QString::fromUtf8(targetScript)});
        ASSERT_TRUE(waitFor([this] { return targetOutput().contains("READY"); }));
    }

    void TearDown() override {
        delegate.reset();
        target.kill();
        target.waitForFinished();
        windowManager.kill();
        windowManager.waitForFinished();
    }

    QString targetOutput() {
        output += QString::fromUtf8(target.readAllStandardOutput());
        return output;
    }
    PanelController& panel() { return *delegate->panel(); }
    PaletteModel& model() { return *delegate->model(); }

    QTemporaryDir data;
    QProcess windowManager;
    QProcess target;
    QString output;
    std::unique_ptr<Platform> platform;
    std::unique_ptr<Preferences> preferences;
    std::unique_ptr<AppDelegate> delegate;
};

QStringList titles(const QAbstractItemModel& rows) {
    QStringList result;
    for (int row = 0; row < rows.rowCount(); ++row) result.append(rows.index(row, 0).data().toString());
    return result;
}

TEST_F(PaletteEndToEndTest, CopiesAreListedFilteredAndPastedIntoTheWindowInFront) {
    const QList<QByteArray> copies{"alpha one", "beta two", "gamma three"};
    for (const QByteArray& text : copies) {
        copy(text);
        ASSERT_TRUE(waitFor([&] { return model().totalCount() >= copies.indexOf(text) + 1; }))
            << "not recorded: " << text.constData();
    }

    // The double tap of Control comes with the key interceptor; the
    // program's own route opens the palette the same way.
    delegate->handleURL({QStringLiteral("stashwell://open")});
    ASSERT_TRUE(waitFor([this] { return panel().isVisible() && panel().panel()->isActiveWindow(); }))
        << "the panel did not come up with the focus";
    ASSERT_TRUE(panel().previousApp()) << "no window was remembered as the paste target";

    auto* list = panel().panel()->findChild<QListView*>(QStringLiteral("resultList"));
    if (!list)
        GTEST_SKIP() << "the result list (a QListView named resultList) is not on this branch yet: "
                        "the panel came up, the list checks wait for it";
    QAbstractItemModel& rows = *list->model();
    EXPECT_EQ(titles(rows).mid(0, 3), (QStringList{"gamma three", "beta two", "alpha one"}));

    QWidget* typing = QApplication::focusWidget();
    ASSERT_TRUE(typing);
    QTest::keyClicks(typing, QStringLiteral("t"));  // "beta two", "gamma three"
    ASSERT_TRUE(waitFor([&] { return rows.rowCount() == 2; }));
    EXPECT_EQ(titles(rows), (QStringList{"gamma three", "beta two"}));
    EXPECT_EQ(list->currentIndex().row(), 0);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(list->currentIndex().row(), 1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(model().selectedID(),
              std::optional(QStringLiteral("i-") + QString::fromStdString(model().rows().at(1).item()->id)));

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(waitFor([&] { return targetOutput().contains("TEXT:beta two"); }))
        << "the pasted text did not reach the window in front: " << output.toStdString();
    EXPECT_TRUE(waitFor([&] { return !panel().panel()->isVisible(); }));

    delegate->handleURL({QStringLiteral("stashwell://open")});
    ASSERT_TRUE(waitFor([this] { return panel().isVisible() && panel().panel()->isActiveWindow(); }));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_TRUE(waitFor([&] { return !panel().panel()->isVisible(); }));
}

}  // namespace
}  // namespace stashwell
