#include "views/kit/SymbolTile.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

#include "platform/Symbols.h"

namespace stashwell {

SymbolTile::SymbolTile(QString symbol, QColor tint, double size, bool onAccent, QWidget* parent)
    : QWidget(parent), symbol_(std::move(symbol)), tint_(tint), size_(size), onAccent_(onAccent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(sizeHint());
}

void SymbolTile::setSymbol(const QString& symbol) {
    if (symbol == symbol_) return;
    symbol_ = symbol;
    update();
}

void SymbolTile::setTint(const QColor& tint) {
    if (tint == tint_) return;
    tint_ = tint;
    update();
}

void SymbolTile::setOnAccent(bool onAccent) {
    if (onAccent == onAccent_) return;
    onAccent_ = onAccent;
    update();
}

QSize SymbolTile::sizeHint() const {
    const int side = int(std::ceil(size_));
    return {side, side};
}

QColor SymbolTile::fill(const QColor& tint, bool onAccent) {
    if (!onAccent) return tint;
    QColor white(Qt::white);
    white.setAlphaF(0.22);
    return white;
}

void SymbolTile::paint(QPainter& painter, const QRectF& rect, const QString& symbol, const QColor& tint,
                       bool onAccent) {
    const double size = rect.width();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath tile;
    tile.addRoundedRect(rect, cornerRadius(size), cornerRadius(size));
    painter.fillPath(tile, fill(tint, onAccent));
    const double glyph = glyphSide(size);
    const QRectF glyphRect(rect.center() - QPointF(glyph / 2, glyph / 2), QSizeF(glyph, glyph));
    symbols::paint(painter, glyphRect, symbol, Qt::white);
    painter.restore();
}

void SymbolTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint(painter, QRectF(0, 0, size_, size_), symbol_, tint_, onAccent_);
}

}  // namespace stashwell
