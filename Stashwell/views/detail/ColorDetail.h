#pragma once
// A hex colour item in the detail: a large swatch and the colour as hex, RGB
// and HSL text, each with a button that asks to copy that text (and close
// the palette) through copyRequested.
#include <QList>
#include <QWidget>

#include "MarrowdeckCore/TextTools/ColorValue.h"

class QToolButton;

namespace stashwell {

class ColorDetail : public QWidget {
    Q_OBJECT

public:
    struct Row {
        QString label;
        QString value;
    };

    static constexpr int swatchSize = 96;

    explicit ColorDetail(const marrowdeck::ColorValue& color, QWidget* parent = nullptr);

    // HEX, RGB and HSL, in that order.
    static QList<Row> rows(const marrowdeck::ColorValue& color);

    const marrowdeck::ColorValue& color() const { return color_; }
    // The copy button of a row ("HEX", "RGB" or "HSL"); null for another label.
    QToolButton* copyButton(const QString& label) const;

signals:
    // A row's copy button: the text of that notation.
    void copyRequested(const QString& value);

private:
    marrowdeck::ColorValue color_;
};

}  // namespace stashwell
