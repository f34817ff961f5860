#include "views/kit/ElidedLabel.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPalette>

namespace stashwell {

ElidedLabel::ElidedLabel(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void ElidedLabel::setText(const QString& text) {
    if (text == text_) return;
    text_ = text;
    setAccessibleName(text);
    updateGeometry();
    update();
}

void ElidedLabel::setColor(const QColor& color) {
    if (!color.isValid()) {
        setPalette(QPalette());
        return;
    }
    QPalette own = palette();
    own.setColor(QPalette::WindowText, color);
    setPalette(own);
}

QString ElidedLabel::shownText() const {
    QString line = text_;
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return fontMetrics().elidedText(line, elideMode_, width());
}

void ElidedLabel::setElideMode(Qt::TextElideMode mode) {
    elideMode_ = mode;
    update();
}

QSize ElidedLabel::sizeHint() const {
    QString line = text_;
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return {fontMetrics().horizontalAdvance(line), fontMetrics().height()};
}

QSize ElidedLabel::minimumSizeHint() const { return {0, fontMetrics().height()}; }

void ElidedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, shownText());
}

}  // namespace stashwell
