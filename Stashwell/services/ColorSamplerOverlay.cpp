#include "services/ColorSamplerOverlay.h"

#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWindow>

#include <cmath>

namespace stashwell {

ColorSamplerOverlay::ColorSamplerOverlay(ScreenGrab grab, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                          Qt::X11BypassWindowManagerHint),
      grab_(std::move(grab)) {
    setAttribute(Qt::WA_DeleteOnClose, false);
    setMouseTracking(true);
    setCursor(Qt::CrossCursor);
    setFocusPolicy(Qt::StrongFocus);
    setGeometry(grab_.geometry);
    pointer_ = mapFromGlobal(QCursor::pos());
}

ColorSamplerOverlay::~ColorSamplerOverlay() {
    releaseKeyboard();
    releaseMouse();
}

bool ColorSamplerOverlay::open() {
    show();
    raise();
    activateWindow();
    setFocus();
    // The window manager does not manage this window: keys and clicks must
    // be taken outright.
    grabKeyboard();
    grabMouse(Qt::CrossCursor);
    return holdsInput();
}

bool ColorSamplerOverlay::holdsInput() {
    // Where no other program's windows share the screen (the offscreen
    // platform of the tests) nothing can hold the input.
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return true;
    // Taking them again answers whether they are ours.
    QWindow* window = windowHandle();
    return window && window->setKeyboardGrabEnabled(true) && window->setMouseGrabEnabled(true);
}

QPoint ColorSamplerOverlay::pixelAt(QPoint point) const {
    if (grab_.geometry.isEmpty()) return {-1, -1};
    const double scaleX = double(grab_.image.width()) / grab_.geometry.width();
    const double scaleY = double(grab_.image.height()) / grab_.geometry.height();
    return {int(std::floor(point.x() * scaleX)), int(std::floor(point.y() * scaleY))};
}

std::optional<QColor> ColorSamplerOverlay::colorAt(QPoint point) const {
    const QPoint pixel = pixelAt(point);
    if (!grab_.image.valid(pixel)) return std::nullopt;
    return grab_.image.pixelColor(pixel);
}

void ColorSamplerOverlay::finish(const std::optional<QColor>& color) {
    if (finished_) return;
    finished_ = true;
    releaseKeyboard();
    releaseMouse();
    hide();
    if (color)
        emit sampled(*color);
    else
        emit cancelled();
}

void ColorSamplerOverlay::mouseMoveEvent(QMouseEvent* event) {
    pointer_ = event->position().toPoint();
    update();
}

void ColorSamplerOverlay::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    pointer_ = event->position().toPoint();
    // A click outside the picture (between screens of different sizes) picks nothing.
    finish(colorAt(pointer_));
}

void ColorSamplerOverlay::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        finish(std::nullopt);
        return;
    }
    QWidget::keyPressEvent(event);
}

void ColorSamplerOverlay::closeEvent(QCloseEvent* event) {
    finish(std::nullopt);
    QWidget::closeEvent(event);
}

void ColorSamplerOverlay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(rect(), grab_.image);
    paintLoupe(painter);
}

void ColorSamplerOverlay::paintLoupe(QPainter& painter) {
    const auto color = colorAt(pointer_);
    if (!color) return;
    const int cells = 2 * loupeRadius + 1, side = cells * loupeZoom;
    // Beside the pointer, on whichever side has room.
    QPoint corner = pointer_ + QPoint(24, 24);
    if (corner.x() + side > width()) corner.rx() = pointer_.x() - 24 - side;
    if (corner.y() + side + 28 > height()) corner.ry() = pointer_.y() - 24 - side - 28;
    const QRect loupe(corner, QSize(side, side));

    const QPoint pixel = pixelAt(pointer_);
    const QRect source(pixel - QPoint(loupeRadius, loupeRadius), QSize(cells, cells));
    QImage around(cells, cells, QImage::Format_RGB32);
    around.fill(Qt::black);
    {
        QPainter copy(&around);
        copy.drawImage(QPoint(0, 0), grab_.image, source);
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath circle;
    circle.addEllipse(QRectF(loupe));
    painter.setClipPath(circle);
    // Each pixel a square of its own: no smoothing.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(loupe, around);
    const QRect centre(corner + QPoint(loupeRadius * loupeZoom, loupeRadius * loupeZoom),
                       QSize(loupeZoom, loupeZoom));
    painter.setPen(QPen(color->lightness() > 128 ? Qt::black : Qt::white, 1));
    painter.drawRect(centre.adjusted(0, 0, -1, -1));
    painter.setClipping(false);
    painter.setPen(QPen(QColor(255, 255, 255, 220), 2));
    painter.drawEllipse(QRectF(loupe));

    const QString hex = color->name(QColor::HexRgb).toUpper();
    const QRect label(corner.x(), loupe.bottom() + 6, side, 22);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 180));
    painter.drawRoundedRect(label, 6, 6);
    painter.setPen(Qt::white);
    painter.drawText(label, Qt::AlignCenter, hex);
    painter.restore();
}

}  // namespace stashwell
