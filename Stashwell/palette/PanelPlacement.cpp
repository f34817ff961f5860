/*
 * Turns a stored panel position into the frame for the next show, and a moved panel's origin back
 * into text. The position is kept as fractions of the free space, which is the visible area less
 * the panel, so it carries over between screens of different sizes. panelFrameForShow applies the
 * fractions to the screen under the pointer, while rememberedOrigin measures them on the screen
 * the panel lies on.
 */
#include "palette/PanelPlacement.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace stashwell::panelPlacement {

namespace {

int rounded(double value) { return int(std::round(value)); }  // halves away from zero

// std::clamp would hand NaN back, and converting that to int is undefined, so NaN becomes 0 first.
double fraction(double value) {
    if (std::isnan(value)) return 0;
    return std::clamp(value, 0.0, 1.0);
}

QRect panelAt(QPoint origin) { return QRect(origin, QSize(panelWidth, panelHeight)); }

std::optional<Screen> firstTouching(const QRect& panel, const Screens& screens) {
    for (const Screen& screen : screens.screens)
        if (screen.visibleFrame.intersects(panel)) return screen;
    return std::nullopt;
}

}  // namespace

std::optional<Screen> screenUnderPointer(const Screens& screens) {
    for (const Screen& screen : screens.screens)
        if (screen.frame.contains(screens.pointer)) return screen;
    // An index outside the list falls through to the first screen.
    if (screens.primary && *screens.primary >= 0 && *screens.primary < screens.screens.size())
        return screens.screens[*screens.primary];
    if (!screens.screens.isEmpty()) return screens.screens.first();
    return std::nullopt;
}

QRect defaultPanelFrame(const QRect& visible) {
    const double x = visible.x() + visible.width() / 2.0 - panelWidth / 2.0;
    const double gap = std::max(0.18 * visible.height(), 24.0);
    // In a low area this wins over the gap: height 520 gives a gap of 93.6 but room for only 28.
    // Below 492 it turns negative and the panel starts at the top.
    const double roomAbove = visible.height() - panelHeight - bottomMargin;
    const double y = visible.y() + std::max(0.0, std::min(gap, roomAbove));
    const int left = visible.width() < panelWidth ? visible.x() : rounded(x);
    return QRect(left, rounded(y), panelWidth, panelHeight);
}

QPointF relativePanelOrigin(QPoint origin, const QRect& visible) {
    // The floor of 1 avoids dividing by zero when the panel fills the area. A width of 1920 leaves
    // 1160 free, so an origin 290 from the left gives 0.25.
    const double freeWidth = std::max(visible.width() - panelWidth, 1);
    const double freeHeight = std::max(visible.height() - panelHeight, 1);
    return QPointF(fraction((origin.x() - visible.x()) / freeWidth),
                   fraction((origin.y() - visible.y()) / freeHeight));
}

QString pointText(QPointF point) {
    return QStringLiteral("{%1, %2}")
        .arg(QString::number(point.x(), 'g', 12), QString::number(point.y(), 'g', 12));
}

QPointF pointFromText(const QString& text) {
    static const QRegularExpression number(
        QStringLiteral(R"([-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?|nan|inf)"),
        QRegularExpression::CaseInsensitiveOption);
    QList<double> values;
    for (auto it = number.globalMatch(text); it.hasNext() && values.size() < 2;)
        values.append(it.next().captured().toDouble());
    return QPointF(values.value(0, 0), values.value(1, 0));
}

ShowPlacement panelFrameForShow(const Stored& stored, const Screens& screens) {
    ShowPlacement placement;
    std::optional<QPointF> relative;
    if (stored.relativeOrigin) {
        relative = pointFromText(*stored.relativeOrigin);
    } else if (stored.absoluteOrigin) {
        const QPoint origin = pointFromText(*stored.absoluteOrigin).toPoint();
        if (const std::optional<Screen> screen = firstTouching(panelAt(origin), screens)) {
            relative = relativePanelOrigin(origin, screen->visibleFrame);
            placement.storeRelativeOrigin = pointText(*relative);
        }
        // Dropped even when it touched no screen; the panel then opens at the default place.
        placement.removeAbsoluteOrigin = true;
    }
    const std::optional<Screen> screen = screenUnderPointer(screens);
    if (!screen) return placement;
    const QRect visible = screen->visibleFrame;
    if (!relative) {
        placement.frame = defaultPanelFrame(visible);
        return placement;
    }
    // With no free space the offset is 0. A fraction of 0.25 on a 2560 wide area gives 1800 * 0.25
    // = 450.
    const double x = visible.x() + std::max(visible.width() - panelWidth, 0) * fraction(relative->x());
    const double y = visible.y() + std::max(visible.height() - panelHeight, 0) * fraction(relative->y());
    placement.frame = QRect(rounded(x), rounded(y), panelWidth, panelHeight);
    return placement;
}

std::optional<QString> rememberedOrigin(QPoint origin, const Screens& screens) {
    const QRect panel = panelAt(origin);
    const QPoint centre(origin.x() + panelWidth / 2, origin.y() + panelHeight / 2);
    std::optional<Screen> screen;
    for (const Screen& candidate : screens.screens) {
        // Tests the full frame, so a centre over a dock still finds its screen.
        if (candidate.frame.contains(centre)) {
            screen = candidate;
            break;
        }
    }
    if (!screen) screen = firstTouching(panel, screens);
    if (!screen) return std::nullopt;
    return pointText(relativePanelOrigin(origin, screen->visibleFrame));
}

}  // namespace stashwell::panelPlacement
