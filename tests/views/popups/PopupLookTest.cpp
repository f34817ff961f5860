// Every kind of popup the program opens, on a desktop without a compositing
// manager (Xvfb and openbox), in both appearances, under the desktop's own
// style and under one that makes popups translucent windows: the screen
// shows each whole, in its background colour, never a black box.
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>
#include <QProcess>
#include <QProxyStyle>
#include <QScreen>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>

#include <gtest/gtest.h>

#include <functional>
#include <tuple>

#include "support/qt/OpenboxSession.h"
#include "support/qt/RealSize.h"
#include "support/qt/SettingsRig.h"
#include "views/kit/PopupLook.h"
#include "views/panel/GlassPanel.h"

namespace palettetest {
namespace {

using stashwell::GlassPanel;

// A desktop style that, as several desktops' styles do, makes its popups
// translucent windows with rounded, partly see-through panels, counting on
// a compositing manager to blend them with what lies below.
class SeeThroughPopupStyle final : public QProxyStyle {
public:
    SeeThroughPopupStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    using QProxyStyle::polish;
    void polish(QWidget* widget) override {
        QProxyStyle::polish(widget);
        if (widget->isWindow() && (widget->windowType() == Qt::Popup || widget->windowType() == Qt::ToolTip))
            widget->setAttribute(Qt::WA_TranslucentBackground);
    }

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        if (element != PE_PanelMenu && element != PE_FrameMenu && element != PE_PanelTipLabel) {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            return;
        }
        if (element == PE_FrameMenu) return;
        QColor fill = option->palette.color(QPalette::Window);
        fill.setAlphaF(0.6);
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(fill);
        painter->drawRoundedRect(QRectF(option->rect), 8, 8);
    }
};

// A popup drawn whole shows its background over at least this share of
// it; its texts, separators and a highlighted row take the rest. A black
// or see-through one shows next to none.
constexpr double wholeShare = 0.5;

bool near(QRgb pixel, const QColor& colour) {
    constexpr int tolerance = 20;
    return std::abs(qRed(pixel) - colour.red()) <= tolerance &&
           std::abs(qGreen(pixel) - colour.green()) <= tolerance &&
           std::abs(qBlue(pixel) - colour.blue()) <= tolerance;
}

// The share of the popup's pixels on screen in its palette's window or
// base colour, whichever its style fills it with.
double backgroundShare(const QWidget& popup, const QPalette& colours) {
    const QRect area = popup.geometry();
    const QImage shown = popup.screen()
                             ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
                             .toImage()
                             .convertToFormat(QImage::Format_RGB32);
    if (shown.isNull()) return 0;
    qsizetype background = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            const QRgb pixel = shown.pixel(x, y);
            if (near(pixel, colours.color(QPalette::Window)) || near(pixel, colours.color(QPalette::Base)))
                ++background;
        }
    return double(background) / double(qsizetype(shown.width()) * shown.height());
}

QWidget* shownPopup() {
    if (QWidget* popup = QApplication::activePopupWidget()) return popup;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->inherits("QTipLabel")) return window;
    return nullptr;
}

struct Stage {
    SettingsRig& rig;
    PanelAtRealSize& shown;

    template <typename T>
    T* find(const char* name) {
        return shown.panel->findChild<T*>(QString::fromLatin1(name));
    }
    QPoint below(const QWidget& widget) { return widget.mapToGlobal(QPoint(0, widget.height())); }
};

struct PopupCase {
    const char* name;
    // Shows the palette's state the popup is opened from.
    std::function<void(Stage&)> prepare;
    // Opens the popup; it may wait in the popup's own event loop.
    std::function<void(Stage&)> open;
    // The colours its background must take: the panel's, or the desktop's
    // for a popup that is not opened from the panel.
    bool panelColours = true;
};

void showReminders(Stage& stage) {
    PaletteFixture& palette = stage.rig.palette;
    palette.remindersStore.access = stashwell::RemindersStore::Authorization::granted;
    palette.remindersStore.storedLists = {{QStringLiteral("inbox"), QStringLiteral("Inbox"), std::nullopt},
                                          {QStringLiteral("work"), QStringLiteral("Work"), std::nullopt}};
    palette.reminders.start();
    palette.settle();
    palette.reminders.add(QStringLiteral("Buy milk"));
    palette.settle();
    stage.rig.model().search().setScope(stashwell::PaletteScope::reminders);
    stage.shown.settle();
}

void showSettings(Stage& stage) {
    stage.rig.model().openSettings(stashwell::SettingsSection::general);
    stage.shown.settle();
}

const PopupCase popupCases[] = {
    {"the reminders' list menu", showReminders,
     [](Stage& stage) {
         auto* button = stage.find<QToolButton>("remindersListMenu");
         ASSERT_TRUE(button);
         button->menu()->popup(stage.below(*button));
     }},
    {"the reminders' list menu after a switch of appearance",
     [](Stage& stage) {
         showReminders(stage);
         auto* button = stage.find<QToolButton>("remindersListMenu");
         ASSERT_TRUE(button);
         button->menu()->popup(stage.below(*button));
         ASSERT_TRUE(QTest::qWaitForWindowExposed(button->menu()));
         button->menu()->close();
         stage.shown.panel->setDark(!stage.shown.panel->isDark());
     },
     [](Stage& stage) {
         auto* button = stage.find<QToolButton>("remindersListMenu");
         ASSERT_TRUE(button);
         button->menu()->popup(stage.below(*button));
     }},
    {"a reminder's context menu", showReminders,
     [](Stage& stage) {
         auto* row = stage.find<QWidget>("reminderRow");
         ASSERT_TRUE(row);
         QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(20, 10), row->mapToGlobal(QPoint(20, 10)));
         QApplication::sendEvent(row, &event);
     }},
    {"a tool tip", showReminders,
     [](Stage& stage) {
         auto* button = stage.find<QToolButton>("remindersListMenu");
         ASSERT_TRUE(button);
         QToolTip::showText(stage.below(*button), button->toolTip(), button);
     }},
    {"a submenu", showSettings,
     [](Stage& stage) {
         auto* button = stage.find<QToolButton>("addTimeZone");
         auto* submenu = stage.find<QMenu>("allTimeZonesMenu");
         ASSERT_TRUE(button && submenu);
         // The submenu opens over its menu before either shows: the one
         // on top is the submenu.
         button->menu()->popup(stage.below(*button));
         submenu->popup(stage.below(*button) + QPoint(160, 0));
     }},
    {"a combo box's list", showSettings,
     [](Stage& stage) {
         auto* combo = stage.find<QComboBox>("pasteTrigger");
         ASSERT_TRUE(combo);
         combo->showPopup();
     }},
    {"a menu of no panel (the tray's)", [](Stage&) {},
     [](Stage&) {
         auto* menu = new QMenu;
         menu->setAttribute(Qt::WA_DeleteOnClose);
         menu->addAction(QStringLiteral("Open Stashwell"));
         menu->addAction(QStringLiteral("Quit Stashwell"));
         menu->popup(QPoint(1200, 100));
     },
     false},
};

// Opens the popup and, once the screen shows it, reports the share of it
// that shows its background; closes it again.
double shareShown(Stage& stage, const PopupCase& popupCase) {
    double share = -1;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* popup = shownPopup();
        if (!popup || share >= 0 || !QTest::qWaitForWindowExposed(popup)) return;
        poll.stop();
        const QPalette colours = popupCase.panelColours ? GlassPanel::paletteFor(stage.shown.panel->isDark())
                                                        : QApplication::palette();
        // A popup may take a moment to paint once it is shown: the last
        // share measured counts.
        double measured = 0;
        std::ignore = QTest::qWaitFor(
            [&] {
                measured = backgroundShare(*popup, colours);
                return measured >= wholeShare;
            },
            1500);
        share = measured;
        QToolTip::hideText();
        while (QWidget* open = QApplication::activePopupWidget()) open->close();
    });
    poll.start();
    popupCase.open(stage);
    EXPECT_TRUE(QTest::qWaitFor([&] { return share >= 0; }, 5000)) << "the popup never showed";
    return share;
}

void checkEveryPopup(const char* styleName) {
    for (const bool dark : {false, true}) {
        for (const PopupCase& popupCase : popupCases) {
            SCOPED_TRACE(std::string(popupCase.name) + (dark ? ", dark" : ", light") + ", " + styleName);
            SettingsRig rig;
            PanelAtRealSize shown(rig.model(), rig.viewServices(), dark);
            ASSERT_TRUE(QTest::qWaitForWindowExposed(shown.panel.get()));
            Stage stage{rig, shown};
            popupCase.prepare(stage);
            const double share = shareShown(stage, popupCase);
            EXPECT_GE(share, wholeShare) << "only a share of " << share << " shows the popup's background";
        }
    }
}

class PopupLookTest : public ::testing::Test {
protected:
    // One window manager for all the tests: a panel shown after one was
    // stopped and another started was at times never exposed.
    static void SetUpTestSuite() {
        home = new QTemporaryDir;
        windowManager = new QProcess;
        started = testsupport::startOpenbox(*windowManager, home->path());
    }
    static void TearDownTestSuite() {
        windowManager->kill();
        windowManager->waitForFinished();
        delete windowManager;
        delete home;
    }
    void SetUp() override { ASSERT_TRUE(started) << "openbox did not start"; }
    void TearDown() override {
        QApplication::setStyle(QStyleFactory::create(desktopStyle));
        stashwell::installPopupLook();
    }

    // The desktop's own style, under the program's look.
    const QString desktopStyle = qobject_cast<const QProxyStyle*>(QApplication::style())->baseStyle()->name();
    static inline QTemporaryDir* home = nullptr;
    static inline QProcess* windowManager = nullptr;
    static inline bool started = false;
};

TEST_F(PopupLookTest, EveryPopupDrawsWholeUnderTheDesktopsStyle) { checkEveryPopup("the desktop's style"); }

TEST_F(PopupLookTest, EveryPopupDrawsWholeUnderAStyleOfTranslucentPopups) {
    // The program starts on such a desktop.
    QApplication::setStyle(new SeeThroughPopupStyle);
    stashwell::installPopupLook();
    checkEveryPopup("a style of translucent popups");
}

}  // namespace
}  // namespace palettetest
