#include "views/kit/OverlayScrollBars.h"

#include <QAbstractScrollArea>
#include <QPainter>
#include <QPainterPath>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyleOptionSlider>

#include "views/kit/Theme.h"

namespace stashwell {

namespace {

// The style of the bars alone: the rest of the area keeps the desktop's.
class OverlayScrollBarStyle final : public QProxyStyle {
public:
    OverlayScrollBarStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* result) const override {
        // A transient bar lies over the viewport and has no arrow buttons.
        if (hint == SH_ScrollBar_Transient) return 1;
        return QProxyStyle::styleHint(hint, option, widget, result);
    }

    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
        if (metric == PM_ScrollBarExtent) return OverlayScrollBars::thickness;
        if (metric == PM_ScrollBarSliderMin) return 24;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                         const QWidget* widget) const override {
        if (control != CC_ScrollBar) return QProxyStyle::subControlRect(control, option, part, widget);
        // The track stops short of both ends, clear of the corners; the base
        // style lays the parts out from the option's origin.
        QStyleOptionSlider inset = *qstyleoption_cast<const QStyleOptionSlider*>(option);
        const int end = OverlayScrollBars::endInset;
        const bool vertical = inset.orientation == Qt::Vertical;
        inset.rect = vertical ? QRect(0, 0, inset.rect.width(), inset.rect.height() - 2 * end)
                              : QRect(0, 0, inset.rect.width() - 2 * end, inset.rect.height());
        const QRect rect = QProxyStyle::subControlRect(control, &inset, part, widget);
        return rect.isEmpty()
                   ? rect
                   : rect.translated(option->rect.topLeft() + (vertical ? QPoint(0, end) : QPoint(end, 0)));
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override {
        if (control != CC_ScrollBar) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
        if (!bar || bar->minimum == bar->maximum) return;
        const QRect slider = subControlRect(control, option, SC_ScrollBarSlider, widget);
        const bool vertical = bar->orientation == Qt::Vertical;
        const bool active = bar->activeSubControls != SC_None || (bar->state & State_Sunken);
        const Theme& theme = widget ? Theme::of(*widget) : Theme::light();
        // Centred across the bar, 2 pt in from the area's edge.
        const double side = OverlayScrollBars::capsule;
        const QRectF capsule =
            vertical ? QRectF(slider.right() + 1 - 2 - side, slider.top(), side, slider.height())
                     : QRectF(slider.left(), slider.bottom() + 1 - 2 - side, slider.width(), side);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(capsule, side / 2, side / 2);
        painter->fillPath(path, theme.primaryAt(active ? 0.45 : 0.28));
        painter->restore();
    }
};

QStyle* overlayStyle() {
    // One for the process: the bars outlive any one area.
    static QStyle* const style = new OverlayScrollBarStyle;
    return style;
}

void makeOverlay(QScrollBar& bar) {
    bar.setStyle(overlayStyle());
    bar.setAttribute(Qt::WA_TranslucentBackground);
    bar.setAutoFillBackground(false);
}

}  // namespace

void OverlayScrollBars::apply(QAbstractScrollArea& area) {
    makeOverlay(*area.verticalScrollBar());
    makeOverlay(*area.horizontalScrollBar());
}

}  // namespace stashwell
