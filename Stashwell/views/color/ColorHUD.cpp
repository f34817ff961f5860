#include "views/color/ColorHUD.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

#include "platform/Clock.h"
#include "views/color/ColorHUDView.h"

namespace stashwell {

namespace {

std::unique_ptr<QWidget> makePanel() {
    // A tool tip's window: above other windows, never managed or focused
    // by the window manager; input goes through it to what lies below.
    auto panel =
        std::make_unique<QWidget>(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                                               Qt::WindowDoesNotAcceptFocus | Qt::WindowTransparentForInput);
    panel->setAttribute(Qt::WA_ShowWithoutActivating);
    panel->setAttribute(Qt::WA_TransparentForMouseEvents);
    panel->setAttribute(Qt::WA_TranslucentBackground);
    panel->setFocusPolicy(Qt::NoFocus);
    panel->setFixedSize(ColorHUD::size);
    auto* layout = new QVBoxLayout(panel.get());
    layout->setContentsMargins(0, 0, 0, 0);
    return panel;
}

ColorHUD::ScreenArea areaOf(const QScreen& screen) { return {screen.geometry(), screen.availableGeometry()}; }

}  // namespace

ColorHUD::ColorHUD(Clock& clock) : clock_(clock) {}

ColorHUD::~ColorHUD() = default;

QPoint ColorHUD::origin(QPoint pointer, const std::vector<ScreenArea>& screens,
                        const std::optional<ScreenArea>& mainScreen) {
    QPoint at = pointer + pointerOffset;
    std::optional<QRect> visible;
    for (const ScreenArea& screen : screens) {
        if (screen.frame.contains(pointer)) {
            visible = screen.visible;
            break;
        }
    }
    if (!visible && mainScreen) visible = mainScreen->visible;
    if (!visible) return at;
    const int right = visible->x() + visible->width(), bottom = visible->y() + visible->height();
    at.setX(std::min(std::max(at.x(), visible->x() + edgeMargin), right - size.width() - edgeMargin));
    at.setY(std::min(std::max(at.y(), visible->y() + edgeMargin), bottom - size.height() - edgeMargin));
    return at;
}

void ColorHUD::show(const marrowdeck::ColorValue& color) {
    if (!panel_) panel_ = makePanel();
    // A new view for every colour.
    delete view_;
    view_ = new ColorHUDView(color);
    panel_->layout()->addWidget(view_);

    std::vector<ScreenArea> screens;
    for (const QScreen* screen : QGuiApplication::screens()) screens.push_back(areaOf(*screen));
    std::optional<ScreenArea> main;
    if (const QScreen* primary = QGuiApplication::primaryScreen()) main = areaOf(*primary);
    panel_->move(origin(QCursor::pos(), screens, main));
    fadeWork_.reset();
    panel_->setWindowOpacity(1.0);
    panel_->show();
    panel_->raise();

    hideWork_ = clock_.after(visibleSeconds, [this] { fadeOut(); });
}

void ColorHUD::fadeOut() {
    hideWork_.reset();
    const double start = clock_.uptime();
    fadeWork_ = clock_.every(fadeStepSeconds, [this, start] {
        const double done = (clock_.uptime() - start) / fadeSeconds;
        if (done < 1.0 - 1e-9) {
            panel_->setWindowOpacity(1.0 - done);
            return;
        }
        panel_->hide();
        panel_->setWindowOpacity(1.0);
        fadeWork_.reset();  // ends this repeating work; nothing of it is used after
    });
}

}  // namespace stashwell
