#pragma once
// The coloured rounded square with a white symbol that marks a kind of item
// or action.
#include <QColor>
#include <QWidget>

namespace stashwell {

class SymbolTile : public QWidget {
    Q_OBJECT

public:
    SymbolTile(QString symbol, QColor tint, double size, bool onAccent = false, QWidget* parent = nullptr);

    void setSymbol(const QString& symbol);
    void setTint(const QColor& tint);
    void setOnAccent(bool onAccent);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // The symbol's side and the corner radius of a tile of `size`.
    static double glyphSide(double size) { return 0.46 * size; }
    static double cornerRadius(double size) { return 0.24 * size; }
    // The tile's fill: translucent white on the accent, whatever the tint.
    static QColor fill(const QColor& tint, bool onAccent);
    // For painted rows: a tile of rect's width.
    static void paint(QPainter& painter, const QRectF& rect, const QString& symbol, const QColor& tint,
                      bool onAccent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString symbol_;
    QColor tint_;
    double size_;
    bool onAccent_;
};

}  // namespace stashwell
