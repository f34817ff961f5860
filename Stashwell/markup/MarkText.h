#pragma once
// The look of a text label: the bold font of its size, its colour and, on a
// light colour, a dark shadow for contrast; its measured size and its
// drawing. Lines break only at line breaks. Shared by the drawing, the
// bounds of a label and the canvas's field in which a label is typed.
#include <QColor>
#include <QFont>
#include <QPointF>
#include <QSizeF>
#include <QString>

#include <optional>

class QPainter;

namespace stashwell {

struct Mark;

struct TextShadow {
    QColor color;
    double blur = 0;
};

class MarkText {
public:
    // The family the set-up installs (fonts-inter) and the views use, so
    // that a picture looks the same on every desktop.
    static inline const QString labelFamily = QStringLiteral("Inter");

    // The label attributes of a text mark drawn with `unit`.
    MarkText(const Mark& mark, double unit);

    // The bold font of the label, `pixelSize` pixels high.
    static QFont labelFont(double pixelSize);
    // The size of `text` set in `font` at `pixelSize`, all its lines.
    static QSizeF measure(const QString& text, double pixelSize);
    // Draws `text` with its top-left corner at `topLeft` in the painter's pen colour.
    static void drawLines(QPainter& painter, const QString& text, double pixelSize, QPointF topLeft);

    double pixelSize() const { return pixelSize_; }
    const QColor& color() const { return color_; }
    const std::optional<TextShadow>& shadow() const { return shadow_; }
    // The size of the label's text, or of "M" when it is empty.
    QSizeF measuredSize() const;
    // Draws the label's text (nothing when it is empty) at its point.
    void draw(QPainter& painter) const;

private:
    QString text_;
    QPointF point_;
    double pixelSize_;
    QColor color_;
    std::optional<TextShadow> shadow_;
};

}  // namespace stashwell
