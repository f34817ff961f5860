#pragma once
// The card that the palette's small modal views (confirm, rename, actions,
// save picker) are drawn on: a fixed width, the card surface with 16 pt
// corners, and a soft shadow below. The content brings its own margins; the
// card is as tall as the content wants to be at the card's width.
#include "views/kit/CardSurface.h"

class QVBoxLayout;

namespace stashwell {

class OverlayCard : public CardSurface {
    Q_OBJECT

public:
    static constexpr double surfaceRadius = 16;
    static constexpr double shadowOpacity = 0.25;
    static constexpr double shadowBlur = 24;
    static constexpr double shadowOffsetY = 10;

    explicit OverlayCard(int width, QWidget* parent = nullptr);

    // Takes the content, laid out at the card's full width.
    void setContent(QWidget* content);
    QWidget* content() const { return content_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

private:
    QVBoxLayout* layout_;
    QWidget* content_ = nullptr;
};

}  // namespace stashwell
