#pragma once
// A small filled circle of a calendar's colour, beside its name.
#include <QPainter>
#include <QWidget>

namespace stashwell {

class ColorDot : public QWidget {
public:
    ColorDot(const QColor& color, int side, QWidget* parent) : QWidget(parent), color_(color) {
        setFixedSize(side, side);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(color_);
        painter.drawEllipse(QRectF(rect()));
    }

private:
    QColor color_;
};

}  // namespace stashwell
