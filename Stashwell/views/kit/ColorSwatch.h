#pragma once
// A rounded square of one colour with a faint border drawn inside its edge.
#include <QWidget>

#include "MarrowdeckCore/TextTools/ColorValue.h"

namespace stashwell {

class ColorSwatch : public QWidget {
    Q_OBJECT

public:
    static constexpr double cornerFactor = 0.22;
    static constexpr double borderOpacity = 0.18;

    ColorSwatch(const marrowdeck::ColorValue& color, int size, QWidget* parent = nullptr);

    const marrowdeck::ColorValue& color() const { return color_; }
    double cornerRadius() const { return cornerFactor * size_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    marrowdeck::ColorValue color_;
    int size_;
};

}  // namespace stashwell
