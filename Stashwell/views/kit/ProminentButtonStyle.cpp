#include "views/kit/ProminentButtonStyle.h"

#include <QPushButton>

#include "views/kit/Theme.h"

namespace stashwell {

namespace {

struct SizeStyle {
    double fontPoints;
    QFont::Weight weight;
    int verticalPadding;
    int horizontalPadding;
    int cornerRadius;
};

SizeStyle styleOf(ControlSize size) {
    switch (size) {
        case ControlSize::small:
            return {11, QFont::Normal, 3, 9, 5};
        case ControlSize::regular:
            return {13, QFont::Normal, 4, 12, 6};
        case ControlSize::large:
            return {13, QFont::Medium, 7, 18, 8};
    }
    return {13, QFont::Normal, 4, 12, 6};
}

QString rgba(QColor color, double opacity = 1) {
    color.setAlphaF(float(color.alphaF() * opacity));
    return color.name(QColor::HexArgb);
}

}  // namespace

void applyProminentButtonStyle(QPushButton& button, ControlSize size) {
    // The accent is the same in both appearances.
    applyProminentButtonStyle(button, size, Theme::light().accent());
}

void applyProminentButtonStyle(QPushButton& button, ControlSize size, const QColor& tint) {
    const SizeStyle style = styleOf(size);
    button.setFont(Theme::font(style.fontPoints, style.weight));
    button.setCursor(Qt::ArrowCursor);
    button.setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none;"
                                        " border-radius: %3px; padding: %4px %5px; }"
                                        "QPushButton:pressed { background: %2; }"
                                        "QPushButton:disabled { background: %6; color: %7; }")
                             .arg(rgba(tint), rgba(tint.darker(115)))
                             .arg(style.cornerRadius)
                             .arg(style.verticalPadding)
                             .arg(style.horizontalPadding)
                             .arg(rgba(tint, 0.4), rgba(Qt::white, 0.75)));
}

}  // namespace stashwell
