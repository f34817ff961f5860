#include "views/color/ColorHUDView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "views/kit/ColorSwatch.h"
#include "views/kit/Theme.h"

namespace stashwell {

namespace {

// A font whose letters are `pixels` high on any screen.
QFont sized(QFont font, double pixels, const QWidget& widget) {
    font.setPointSizeF(pixels * 72.0 / std::max(1, widget.logicalDpiY()));
    return font;
}

}  // namespace

ColorHUDView::ColorHUDView(const marrowdeck::ColorValue& color, QWidget* parent)
    : QWidget(parent), color_(color) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 0, 10, 0);
    row->setSpacing(10);
    row->addWidget(new ColorSwatch(color, swatchSize), 0, Qt::AlignVCenter);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    hex_ = new QLabel(QString::fromStdString(color.hexString()));
    hex_->setFont(sized(Theme::monospacedFont(13, QFont::DemiBold), 13, *this));
    caption_ = new QLabel(QStringLiteral("Copied"));
    caption_->setFont(sized(font(), 10.5, *this));
    QPalette secondary = caption_->palette();
    QColor dimmed = secondary.color(QPalette::WindowText);
    dimmed.setAlphaF(0.55);
    secondary.setColor(QPalette::WindowText, dimmed);
    caption_->setPalette(secondary);
    texts->addWidget(hex_, 0, Qt::AlignLeft);
    texts->addWidget(caption_, 0, Qt::AlignLeft);
    row->addLayout(texts);
    row->addStretch(1);

    // One element for assistive technologies, the parts folded into its name.
    setAccessibleName(QStringLiteral("Copied color ") + hexText());
    for (QWidget* part : {static_cast<QWidget*>(hex_), static_cast<QWidget*>(caption_)})
        part->setAccessibleName(QString());
}

QString ColorHUDView::hexText() const { return hex_->text(); }
QString ColorHUDView::captionText() const { return caption_->text(); }
QFont ColorHUDView::hexFont() const { return hex_->font(); }

void ColorHUDView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    // The desktop's window colour, let through a little like frosted glass.
    QColor material = palette().color(QPalette::Window);
    material.setAlphaF(0.92);
    painter.fillPath(card, material);
    QColor edge = palette().color(QPalette::WindowText);
    edge.setAlphaF(0.12);
    painter.setPen(QPen(edge, 1));
    painter.drawPath(card);
}

}  // namespace stashwell
