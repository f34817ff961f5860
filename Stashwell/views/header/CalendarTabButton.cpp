/*
 * Draws a checkable chip whose selected state mirrors the search session's scope. A click sets the
 * scope, and the session's scopeChanged signal brings the checked flag and the painting up to
 * date, whoever made the change. isActive asks the session each time, so the chip holds no
 * selection of its own beyond the flag it copies for assistive tools.
 */
#include "views/header/CalendarTabButton.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include "palette/SearchSession.h"
#include "platform/Symbols.h"
#include "views/kit/Theme.h"

namespace stashwell {

namespace {

QFont labelFont() { return Theme::font(11.5, QFont::DemiBold); }
const QString chipTitle = QStringLiteral("Calendar");

QPainterPath capsule(const QRectF& rect) {
    QPainterPath path;
    // A radius of half the height makes the ends semicircles: 11 for a chip 22 high.
    path.addRoundedRect(rect, rect.height() / 2, rect.height() / 2);
    return path;
}

}  // namespace

CalendarTabButton::CalendarTabButton(SearchSession& search, QWidget* parent)
    : QAbstractButton(parent), search_(search) {
    setText(chipTitle);
    setToolTip(QStringLiteral("Your meetings from every Google account"));
    setAccessibleName(chipTitle);
    setCursor(Qt::ArrowCursor);
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Checked stands for the selected state that assistive tools announce.
    setCheckable(true);
    // Has to follow setCheckable, as Qt ignores setChecked on a button that is not checkable.
    setChecked(isActive());
    connect(this, &QAbstractButton::clicked, this, [this] {
        // Qt has toggled the flag by the time clicked arrives. Setting it back to the session's
        // state keeps a click on the already active chip from leaving it unchecked.
        setChecked(isActive());
        search_.setScope(PaletteScope::calendar);
    });
    connect(&search_, &SearchSession::scopeChanged, this, [this] {
        setChecked(isActive());
        update();
    });
}

bool CalendarTabButton::isActive() const { return search_.scope() == PaletteScope::calendar; }

QSize CalendarTabButton::sizeHint() const {
    const int textWidth = QFontMetrics(labelFont()).horizontalAdvance(chipTitle);
    // A title 50 wide gives 20 + 11 + 5 + 50 = 86.
    return {horizontalPadding * 2 + symbolSide + spacing + textWidth, chipHeight};
}

bool CalendarTabButton::hitButton(const QPoint& position) const {
    // Leaves the corners outside the rounded ends unclickable. This shape takes the widget's full
    // height, so it matches the painted one while the widget is chipHeight tall.
    return capsule(QRectF(rect())).contains(QPointF(position));
}

void CalendarTabButton::paintEvent(QPaintEvent*) {
    const Theme& theme = Theme::of(*this);
    const bool active = isActive();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds(0, (height() - chipHeight) / 2.0, width(), chipHeight);
    // White words on the deeper red; red words, deepened, on its tint.
    QColor fill = active ? theme.redFill() : theme.red();
    if (!active) fill.setAlphaF(0.12f);
    painter.fillPath(capsule(bounds), fill);

    const QColor ink = active ? QColor(Qt::white) : theme.redText();
    const QRectF symbolRect(horizontalPadding, bounds.center().y() - symbolSide / 2.0, symbolSide,
                            symbolSide);
    symbols::paint(painter, symbolRect, QStringLiteral("calendar"), ink);
    painter.setFont(labelFont());
    painter.setPen(ink);
    // The symbol ends at 10 + 11 = 21, so the title starts at 26. The rectangle runs past the
    // widget's right edge, which does no harm to left-aligned text.
    painter.drawText(QRectF(symbolRect.right() + spacing, bounds.top(), width(), bounds.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, chipTitle);
}

}  // namespace stashwell
