#pragma once
// The app's symbols ("list.clipboard", "pin.fill", …, listed with their icon
// files in resources/symbols/symbols.txt), drawn in one colour at any size.
// Used by the status icon and every view that shows a symbol.
#include <QColor>
#include <QIcon>
#include <QImage>
#include <QRectF>
#include <QString>

#include <optional>

class QPainter;

namespace stashwell::symbols {

// Whether the app has a symbol of that name.
bool exists(const QString& name);
// The symbol drawn in `color`, fitted into a square of `side` pixels (for a
// device pixel ratio, scale the side and set the ratio on the image). A null
// image for an unknown name.
QImage image(const QString& name, int side, const QColor& color);
// An icon of the symbol in `color`, crisp at every size it is asked for.
QIcon icon(const QString& name, const QColor& color);

// The symbol and colour an icon made by icon() draws; none for any other
// icon. What a view set once can so be drawn again in another colour.
struct IconSymbol {
    QString name;
    QColor color;
};
std::optional<IconSymbol> symbolOf(const QIcon& icon);
// Draws the symbol in `color`, centred in `rect` and as large as fits.
void paint(QPainter& painter, const QRectF& rect, const QString& name, const QColor& color);

// The application's own icon, in full colour.
QIcon applicationIcon();

}  // namespace stashwell::symbols
