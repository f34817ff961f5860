// The markup editor on a real X server with a window manager: an image that
// another program copies is recorded by the real shell; Ctrl+D on it in the
// palette opens the editor; the pointer, moved and pressed through XTest,
// draws an arrow and a box on the canvas; Ctrl+Z and Ctrl+Shift+Z undo and
// redo; and Return, with automatic pasting off, saves and copies: the
// marked-up PNG is on the clipboard and in the history as a new item whose
// pixels show the marks.
#include <QApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "MarrowdeckCore/History/HistoryRepository.h"
#include "MarrowdeckCore/History/SearchQuery.h"
#include "MarrowdeckCore/History/SearchScope.h"
#include "app/AppDelegate.h"
#include "foundation/PreferenceKeys.h"
#include "foundation/Preferences.h"
#include "markup/MarkupEditor.h"
#include "palette/PaletteModel.h"
#include "platform/Platform.h"
#include "services/ImageStore.h"
#include "support/qt/DesktopHands.h"
#include "support/qt/OpenboxSession.h"
#include "support/qt/RealShell.h"
#include "views/markup/MarkupCanvas.h"
#include "views/markup/MarkupView.h"
#include "views/panel/PanelController.h"

#include <X11/keysym.h>

namespace stashwell {
namespace {

constexpr int deadlineMs = 60000;

bool waitFor(const std::function<bool()>& condition) { return QTest::qWaitFor(condition, deadlineMs); }

// Runs a program to its end while the event loop goes on: the program may
// ask this process for the clipboard.
QByteArray run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted()) return {};
    process.closeWriteChannel();
    QByteArray output;
    waitFor([&] {
        output += process.readAllStandardOutput();
        return process.state() == QProcess::NotRunning;
    });
    return output + process.readAllStandardOutput();
}

bool isMarkRed(const QColor& c) { return c.red() > 200 && c.green() < 120 && c.blue() < 120; }

class MarkupEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testsupport::startOpenbox(windowManager, data.path())) << "openbox did not start";

        platform = testsupport::makeLinuxPlatformIn(data.path());
        preferences = std::make_unique<Preferences>(*platform->userDefaults);
        // A returning user: the tour, which stays until it is finished or
        // skipped, was seen on an earlier launch.
        preferences->set(pref::hasSeenWelcome, true);
        delegate = testsupport::launchShell(*platform, *preferences, data.path());
        ASSERT_TRUE(delegate) << "the program did not launch";
        ASSERT_TRUE(waitFor([this] { return panelHasFocus(); })) << "the launch did not show the palette";
        panel().hide(QStringLiteral("test"));
        ASSERT_TRUE(waitFor([this] { return !panel().panel()->isVisible(); }));
    }

    void TearDown() override {
        delegate.reset();
        windowManager.kill();
        windowManager.waitForFinished();
    }

    PanelController& panel() { return *delegate->panel(); }
    PaletteModel& model() { return *delegate->model(); }
    bool panelHasFocus() { return panel().isVisible() && panel().panel()->isActiveWindow(); }
    MarkupCanvas* canvas() {
        auto* view = panel().panel()->findChild<MarkupView*>();
        return view && view->isVisible() ? view->canvas() : nullptr;
    }
    qsizetype markCount() {
        return model().markupSession().editor() ? model().markupSession().editor()->document().marks().size()
                                                : -1;
    }

    // Presses the pointer at one image point of the canvas and lets it go at
    // another, moving through points between.
    void drag(QPointF from, QPointF to) {
        const auto screen = [this](QPointF p) {
            return canvas()->mapToGlobal(canvas()->toView(p).toPoint());
        };
        hands.moveTo(screen(from));
        hands.button(1, true);
        for (int step = 1; step <= 8; ++step) hands.moveTo(screen(from + (to - from) * step / 8.0));
        hands.button(1, false);
    }

    std::vector<marrowdeck::ClipboardItem> images() {
        return delegate->repository()->search(marrowdeck::SearchQuery{}, marrowdeck::SearchScope::images(),
                                              10);
    }

    QTemporaryDir data;
    QProcess windowManager;
    testsupport::XTestHands hands;
    std::unique_ptr<Platform> platform;
    std::unique_ptr<Preferences> preferences;
    std::unique_ptr<AppDelegate> delegate;
};

TEST_F(MarkupEndToEndTest, AnArrowAndABoxDrawnWithThePointerAreSavedAndCopied) {
    preferences->set(pref::autoPaste, false);  // Return then saves and copies
    testsupport::copyWithXclip(testsupport::documentPicturePNG(QSize(800, 500)), QStringLiteral("image/png"));
    ASSERT_TRUE(waitFor([this] { return images().size() == 1; })) << "the copied image was not recorded";

    delegate->handleURL({QStringLiteral("stashwell://open")});
    ASSERT_TRUE(waitFor([this] { return panelHasFocus() && hands.focusIs(panel().panel()->winId()); }))
        << "the palette did not come up";
    hands.control(XK_d);
    ASSERT_TRUE(waitFor([this] { return canvas() != nullptr; }))
        << "Ctrl+D did not open the editor: overlay "
        << (model().overlay() ? int(model().overlay()->kind()) : -1) << ", document "
        << (model().markupSession().editor() != nullptr) << ", selected "
        << model().search().selectedID().value_or(QString()).toStdString() << ", toast "
        << model().status().toast().value_or(QString()).toStdString() << ", focus "
        << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none");
    EXPECT_EQ(canvas()->accessibleName(), "Screenshot being marked up");
    EXPECT_EQ(model().markupSession().editor()->document().image().size(), QSize(800, 500));
    EXPECT_EQ(model().markupSession().editor()->tool(), MarkupTool::arrow);

    drag(QPointF(100, 100), QPointF(400, 300));
    ASSERT_TRUE(waitFor([this] { return markCount() == 1; })) << "the pointer drew no arrow";
    EXPECT_EQ(model().markupSession().editor()->document().marks()[0].kind, Mark::Kind::arrow);
    hands.tap(XK_r);
    ASSERT_TRUE(waitFor([this] { return model().markupSession().editor()->tool() == MarkupTool::box; }));
    drag(QPointF(500, 60), QPointF(700, 200));
    ASSERT_TRUE(waitFor([this] { return markCount() == 2; })) << "the pointer drew no box";
    EXPECT_EQ(model().markupSession().editor()->document().marks()[1].kind, Mark::Kind::box);

    hands.control(XK_z);
    ASSERT_TRUE(waitFor([this] { return markCount() == 1; })) << "Ctrl+Z did not undo the box";
    hands.chord({XK_Control_L, XK_Shift_L}, XK_z);
    ASSERT_TRUE(waitFor([this] { return markCount() == 2; })) << "Ctrl+Shift+Z did not redo it";
    const QRectF box = model().markupSession().editor()->document().marks()[1].rect;
    const QLineF arrow(model().markupSession().editor()->document().marks()[0].start,
                       model().markupSession().editor()->document().marks()[0].end);

    hands.tap(XK_Return);
    ASSERT_TRUE(waitFor([this] { return images().size() == 2; })) << "the marked-up image was not recorded";
    EXPECT_FALSE(model().markupSession().editor());
    const marrowdeck::ClipboardItem saved = images().front();
    const QImage recorded(*delegate->images()->fileURL(saved));
    ASSERT_EQ(recorded.size(), QSize(800, 500));
    const QByteArray copied = run(QStringLiteral("xclip"),
                                  {QStringLiteral("-selection"), QStringLiteral("clipboard"),
                                   QStringLiteral("-t"), QStringLiteral("image/png"), QStringLiteral("-o")});
    const QImage onClipboard = QImage::fromData(copied, "PNG");
    ASSERT_EQ(onClipboard.size(), QSize(800, 500)) << "no marked-up PNG on the clipboard";
    for (const QImage& image : {recorded, onClipboard}) {
        EXPECT_TRUE(isMarkRed(image.pixelColor(arrow.pointAt(0.4).toPoint()))) << "the arrow's shaft";
        EXPECT_TRUE(isMarkRed(image.pixelColor(QPointF(box.left(), box.center().y()).toPoint())))
            << "the box's edge";
        EXPECT_FALSE(isMarkRed(image.pixelColor(box.center().toPoint()))) << "inside the box";
    }
}

}  // namespace
}  // namespace stashwell
