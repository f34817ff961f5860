#include "views/kit/PanelWindow.h"

#include <QColor>

namespace stashwell {

namespace {

// The base colour of the palette, as the views' Theme::solidPanel gives it.
QColor baseColor(bool dark) {
    return dark ? QColor::fromRgbF(0.1f, 0.1f, 0.12f) : QColor::fromRgbF(0.97f, 0.97f, 0.98f);
}

QColor primaryAt(bool dark, double opacity) {
    QColor color = dark ? QColor(Qt::white) : QColor(Qt::black);
    color.setAlphaF(opacity);
    return color;
}

}  // namespace

QPalette PanelWindow::paletteFor(bool dark) {
    QPalette palette;
    const QColor base = baseColor(dark);
    const QColor text = primaryAt(dark, 0.85);
    const QColor opaqueText = dark ? QColor(236, 236, 238) : QColor(29, 29, 31);
    palette.setColor(QPalette::Window, base);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::AlternateBase, base.darker(dark ? 80 : 103));
    palette.setColor(QPalette::Button, base);
    palette.setColor(QPalette::WindowText, opaqueText);
    palette.setColor(QPalette::Text, opaqueText);
    palette.setColor(QPalette::ButtonText, opaqueText);
    palette.setColor(QPalette::BrightText, text);
    palette.setColor(QPalette::PlaceholderText, primaryAt(dark, 0.3));
    palette.setColor(QPalette::ToolTipBase, base);
    palette.setColor(QPalette::ToolTipText, opaqueText);
    palette.setColor(QPalette::Disabled, QPalette::WindowText, primaryAt(dark, 0.3));
    palette.setColor(QPalette::Disabled, QPalette::Text, primaryAt(dark, 0.3));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, primaryAt(dark, 0.3));
    return palette;
}

}  // namespace stashwell
