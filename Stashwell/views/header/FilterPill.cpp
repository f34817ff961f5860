/*
 * Shows one search filter as a tinted capsule: an icon or symbol, the label and a cross button.
 * setPill is the single way in for new content and renews what is derived from it, from the
 * tooltip to the size. A click on the cross only emits removeRequested with the pill, leaving the
 * removal to the receiver. The size, the cross's place and the painting are worked out separately
 * from the same insets and gaps, so these have to change together.
 */
#include "views/header/FilterPill.h"

#include <QFontMetrics>
#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextDocument>
#include <QToolButton>
#include <QToolTip>

#include <algorithm>

#include "palette/AppIcons.h"
#include "platform/Symbols.h"
#include "views/kit/Theme.h"

namespace stashwell {

FilterPill::FilterPill(const SearchFilterPill& pill, AppIcons& icons, QWidget* parent)
    : QWidget(parent), pill_(pill), icons_(icons), remove_(new QToolButton(this)) {
    remove_->setAutoRaise(true);
    remove_->setFocusPolicy(Qt::NoFocus);
    remove_->setCursor(Qt::ArrowCursor);
    remove_->setFixedSize(crossSide, crossSide);
    remove_->setIconSize(QSize(8, 8));
    remove_->setStyleSheet(
        QStringLiteral("QToolButton { border: none; padding: 0; background: transparent; }"));
    // Reads pill_ at the time of the click, so after setPill the signal carries the new pill and
    // not the one given to the constructor.
    connect(remove_, &QToolButton::clicked, this, [this] { emit removeRequested(pill_); });
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The member already holds the pill; this call fills in the tooltip, the accessible names and
    // the cross's icon and place.
    setPill(pill);
}

void FilterPill::setPill(const SearchFilterPill& pill) {
    pill_ = pill;
    setToolTip(tooltip(pill));
    setAccessibleName(pill.label);
    remove_->setAccessibleName(QStringLiteral("Remove ") + pill.label + QStringLiteral(" filter"));
    restyleCross();
    // Comes after pill_ is replaced, because sizeHint measures the stored label and picks the
    // icon's side from the stored pill.
    updateGeometry();
    placeCross();
    update();
}

QString FilterPill::tooltip(const SearchFilterPill& pill) {
    // Dates are settled first, so matched plays no part in their wording. A date labelled "Today"
    // reads "Only items copied or used today".
    if (pill.kind == SearchFilterPill::Kind::date)
        return QStringLiteral("Only items copied or used ") + pill.label.toLower();
    if (pill.matched) return QStringLiteral("Only items copied in ") + pill.label;
    return QStringLiteral("No copies from an app matching “") + pill.appWord + QStringLiteral("” yet");
}

QString FilterPill::symbolFor(const SearchFilterPill& pill, AppIcons& icons) {
    if (pill.kind == SearchFilterPill::Kind::date) return QStringLiteral("calendar");
    // An empty name means that the application has an icon of its own to draw. iconSide and
    // paintEvent both rely on this, so it must not be used for a missing symbol.
    return icons.forBundleID(pill.bundleID) ? QString() : QStringLiteral("app.dashed");
}

QFont FilterPill::labelFont() { return Theme::font(12, QFont::DemiBold); }

int FilterPill::iconSide() const { return symbolFor(pill_, icons_).isEmpty() ? appIconSide : symbolSide; }

QSize FilterPill::sizeHint() const {
    const QFontMetrics metrics(labelFont());
    const int width = leadingInset + iconSide() + spacing + metrics.horizontalAdvance(pill_.label) + spacing +
                      crossSide + trailingInset;
    // Counts appIconSide even when a symbol is shown, so the height stays the same whichever of
    // the two the pill has.
    const int content = std::max({metrics.height(), appIconSide, crossSide});
    return {width, content + 2 * verticalInset};
}

void FilterPill::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeCross();
}

void FilterPill::placeCross() {
    // Placed from the right edge, so the cross keeps its inset when the widget's width differs
    // from the hint; resizeEvent therefore has to call this again.
    remove_->move(width() - trailingInset - crossSide, (height() - crossSide) / 2);
}

void FilterPill::restyleCross() {
    remove_->setIcon(symbols::icon(QStringLiteral("xmark"), Theme::of(*this).secondary()));
}

bool FilterPill::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        // The tooltip may quote what the user typed: shown as plain text.
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(),
                           Qt::convertFromPlainText(toolTip(), Qt::WhiteSpaceNormal), this);
        // Ends the handling here, so the base class does not show the same text again with its own
        // guess at whether it is markup.
        return true;
    }
    // The cross's colour is fixed in its icon when that is made, so a new palette needs a new
    // icon. The colours in paintEvent are read from the theme at each paint.
    if (event->type() == QEvent::PaletteChange) restyleCross();
    return QWidget::event(event);
}

void FilterPill::paintEvent(QPaintEvent*) {
    const Theme& theme = Theme::of(*this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF bounds(rect());
    QPainterPath capsule;
    capsule.addRoundedRect(bounds, bounds.height() / 2, bounds.height() / 2);
    QColor fill = theme.accent();
    fill.setAlphaF(float(fillOpacity(pill_)));
    painter.fillPath(capsule, fill);

    const int side = iconSide();
    const QRectF iconRect(leadingInset, (height() - side) / 2.0, side, side);
    const QString symbol = symbolFor(pill_, icons_);
    if (symbol.isEmpty()) {
        // The lookup gives an optional, so it is checked again before use. The whole pixmap is
        // scaled into the square, whatever its own size.
        if (const std::optional<QPixmap> icon = icons_.forBundleID(pill_.bundleID)) {
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawPixmap(iconRect, *icon, QRectF(icon->rect()));
        }
    } else
        symbols::paint(painter, iconRect, symbol,
                       pill_.kind == SearchFilterPill::Kind::date ? theme.accent() : theme.primary());

    const QFontMetrics metrics(labelFont());
    // As wide as the measured label, because the strike-through below takes its two ends from this
    // rectangle.
    const QRectF textRect(iconRect.right() + spacing, 0, metrics.horizontalAdvance(pill_.label), height());
    painter.setFont(labelFont());
    painter.setPen(theme.primary());
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, pill_.label);
    if (!pill_.matched) {
        // Struck through in the secondary colour, whatever the text's own.
        const double baseline = (height() - metrics.height()) / 2.0 + metrics.ascent();
        // strikeOutPos counts upwards from the baseline, hence the subtraction. In a pill 24 high,
        // with a font 15 high, an ascent of 12 and a strike position of 4, the baseline is at 4.5
        // + 12 = 16.5 and the line at 13.
        const double y = baseline - metrics.strikeOutPos() + 0.5;
        painter.setPen(QPen(theme.secondary(), 1));
        painter.drawLine(QPointF(textRect.left(), y), QPointF(textRect.right(), y));
    }
}

}  // namespace stashwell
