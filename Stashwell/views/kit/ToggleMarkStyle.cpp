#include "views/kit/ToggleMarkStyle.h"

#include <QAbstractButton>
#include <QPainter>
#include <QPainterPath>
#include <QProxyStyle>
#include <QStyleOption>

#include "views/kit/Theme.h"

namespace stashwell {

namespace {

class ToggleMarkStyle final : public QProxyStyle {
public:
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        const bool radio = element == PE_IndicatorRadioButton;
        if (element != PE_IndicatorCheckBox && !radio) {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            return;
        }
        const Theme& theme = Theme::forDark(option->palette.color(QPalette::Window).lightness() < 128);
        const bool enabled = option->state & State_Enabled;
        const bool on = option->state & (State_On | State_NoChange);
        const QRectF box = QRectF(option->rect).adjusted(1.5, 1.5, -1.5, -1.5);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        QPainterPath outline;
        if (radio)
            outline.addEllipse(box);
        else
            outline.addRoundedRect(box, 3, 3);
        if (!on) {
            painter->setPen(QPen(theme.primaryAt(enabled ? 0.55 : 0.25), 1.2));
            painter->drawPath(outline);
            painter->restore();
            return;
        }
        QColor fill = theme.accent();
        if (!enabled) fill = theme.primaryAt(0.25);
        painter->fillPath(outline, fill);
        painter->setPen(QPen(Qt::white, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const QPointF c = box.center();
        const double r = box.width() / 2;
        if (radio) {
            painter->setBrush(Qt::white);
            painter->setPen(Qt::NoPen);
            painter->drawEllipse(c, r * 0.38, r * 0.38);
        } else if (option->state & State_NoChange) {
            painter->drawLine(QPointF(c.x() - r * 0.5, c.y()), QPointF(c.x() + r * 0.5, c.y()));
        } else {
            const QPointF tick[] = {{c.x() - r * 0.5, c.y()},
                                    {c.x() - r * 0.12, c.y() + r * 0.42},
                                    {c.x() + r * 0.55, c.y() - r * 0.45}};
            painter->drawPolyline(tick, 3);
        }
        painter->restore();
    }
};

}  // namespace

void applyToggleMarkStyle(QAbstractButton& button) {
    // One style for every such button, living as long as the program.
    static ToggleMarkStyle* const style = new ToggleMarkStyle;
    button.setStyle(style);
}

}  // namespace stashwell
