#pragma once
// The rounded surface of every overlay card: the window's background, nearly
// opaque, with a thin border inside its edge.
#include <QWidget>

class QPainter;

namespace stashwell {

class Theme;

void paintCardSurface(QPainter& painter, const QRectF& rect, double cornerRadius, const Theme& theme);

// A container that draws the card surface behind its children.
class CardSurface : public QWidget {
    Q_OBJECT

public:
    explicit CardSurface(double cornerRadius, QWidget* parent = nullptr);

    double cornerRadius() const { return cornerRadius_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double cornerRadius_;
};

}  // namespace stashwell
