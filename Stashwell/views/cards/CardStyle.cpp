/*
 * Applies the cards' shared look to plain Qt widgets, taking colours from the theme passed in and
 * writing them into each widget's own palette. Nothing is remembered here, so new theme colours
 * show only after another call.
 */
#include "views/cards/CardStyle.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>

#include "platform/Symbols.h"
#include "views/cards/CardListDelegate.h"
#include "views/kit/BorderlessField.h"
#include "views/kit/Theme.h"

namespace stashwell {

namespace {

constexpr int symbolSide = 15;

}  // namespace

QWidget* makeCardSeparator() {
    // It has no parent yet; the caller's layout or parent takes it over. Auto-fill makes it paint
    // its Window colour, the role that styleCardSeparator() sets.
    auto* separator = new QWidget;
    separator->setFixedHeight(1);
    separator->setAutoFillBackground(true);
    return separator;
}

void styleCardSeparator(QWidget& separator, const Theme& theme) {
    QPalette palette = separator.palette();
    palette.setColor(QPalette::Window, theme.hairline());
    separator.setPalette(palette);
}

void styleCardField(QLineEdit& field, const Theme& theme) {
    styleBorderlessField(field, Theme::font(13), theme);
}

void styleCardSymbol(QLabel& label, const QString& symbol, const Theme& theme) {
    const qreal ratio = label.devicePixelRatioF();
    // The symbol is drawn in device pixels and then tagged with the ratio, so it stays sharp at
    // the same size: at ratio 2 the image is 30 pixels wide and shows 15 wide.
    QImage image = symbols::image(symbol, qRound(symbolSide * ratio), theme.secondary());
    image.setDevicePixelRatio(ratio);
    label.setPixmap(QPixmap::fromImage(image));
    label.setFixedSize(symbolSide, symbolSide);
    label.setAccessibleName(QString());  // decorative: the field carries the meaning
}

void styleCardNote(QLabel& label, int space, const Theme& theme) {
    label.setTextFormat(Qt::PlainText);
    label.setFont(Theme::font(12));
    label.setAlignment(Qt::AlignCenter);
    label.setWordWrap(true);
    // The note stands where the list's rows would, inside the list's inset.
    const int inset = CardListDelegate::inset;
    label.setContentsMargins(inset, inset + space, inset, inset + space);
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, theme.secondary());
    label.setPalette(palette);
}

}  // namespace stashwell
