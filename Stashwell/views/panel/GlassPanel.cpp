#include "views/panel/GlassPanel.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

namespace stashwell {

namespace {

QColor primaryAt(bool dark, double opacity) {
    QColor color = dark ? QColor(Qt::white) : QColor(Qt::black);
    color.setAlphaF(opacity);
    return color;
}

// Nothing blurs what lies behind a window here, so the translucent surface
// stays nearly opaque: the desktop shows through faintly, the text stays
// readable over any background.
constexpr double translucentAlphaDark = 0.92;
constexpr double translucentAlphaLight = 0.9;

}  // namespace

GlassPanel::GlassPanel(bool dark, bool translucent)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      dark_(dark),
      translucent_(translucent) {
    setObjectName(QStringLiteral("StashwellPalette"));
    setWindowTitle(QStringLiteral("Stashwell"));
    setAccessibleName(QStringLiteral("Stashwell"));
    setFixedSize(panelWidth, panelHeight);
    setPalette(paletteFor(dark));
    setAutoFillBackground(false);
    if (translucent) {
        setAttribute(Qt::WA_TranslucentBackground);
    } else {
        // Without a compositor the corners are cut by the window's shape.
        setMask(roundedRegion());
    }
}

void GlassPanel::setDark(bool dark) {
    if (dark == dark_) return;
    dark_ = dark;
    setPalette(paletteFor(dark));
    update();
}

void GlassPanel::setContent(QWidget* content) {
    if (content_ && content_ != content) content_->deleteLater();
    content_ = content;
    if (!content) return;
    content->setParent(this);
    content->setGeometry(rect());
    content->show();
}

QRegion GlassPanel::roundedRegion() const {
    QPainterPath path;
    path.addRoundedRect(QRectF(0, 0, panelWidth, panelHeight), cornerRadius, cornerRadius);
    return QRegion(path.toFillPolygon().toPolygon());
}

void GlassPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor fill = paletteFor(dark_).color(QPalette::Window);
    QColor edge;
    if (translucent_) {
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(rect(), Qt::transparent);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        fill.setAlphaF(dark_ ? translucentAlphaDark : translucentAlphaLight);
        edge = QColor(255, 255, 255);
        edge.setAlphaF(dark_ ? 0.08 : 0.4);
    } else {
        edge = primaryAt(dark_, 0.1);  // the separator colour
    }
    painter.setPen(QPen(edge, 1));
    painter.setBrush(fill);
    painter.drawRoundedRect(bounds, cornerRadius, cornerRadius);
}

void GlassPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (content_) content_->setGeometry(rect());
}

void GlassPanel::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ThemeChange || event->type() == QEvent::ApplicationPaletteChange)
        emit desktopAppearanceChanged();
}

}  // namespace stashwell
