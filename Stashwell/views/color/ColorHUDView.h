#pragma once
// What the colour display shows: a swatch of the colour, its hex text and
// "Copied" beneath, on a rounded translucent card. Read by assistive
// technologies as one element, "Copied color #3380FF".
#include <QWidget>

#include "MarrowdeckCore/TextTools/ColorValue.h"

class QLabel;

namespace stashwell {

class ColorSwatch;

class ColorHUDView : public QWidget {
    Q_OBJECT

public:
    static constexpr int swatchSize = 24;
    static constexpr double cornerRadius = 12;

    explicit ColorHUDView(const marrowdeck::ColorValue& color, QWidget* parent = nullptr);

    const marrowdeck::ColorValue& color() const { return color_; }
    QString hexText() const;
    QString captionText() const;
    QFont hexFont() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    marrowdeck::ColorValue color_;
    QLabel* hex_;
    QLabel* caption_;
};

}  // namespace stashwell
