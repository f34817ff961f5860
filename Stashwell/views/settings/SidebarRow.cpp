#include "views/settings/SidebarRow.h"

#include <QPainter>
#include <QPainterPath>

#include "platform/Symbols.h"
#include "views/kit/Theme.h"

namespace stashwell {

SidebarRow::SidebarRow(const QString& symbol, const QString& title, QWidget* parent)
    : QAbstractButton(parent), symbol_(symbol) {
    setText(title);
    setAccessibleName(title);
    setCheckable(true);
    setAutoExclusive(false);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize SidebarRow::sizeHint() const { return {170, rowHeight}; }

void SidebarRow::nextCheckState() { setChecked(true); }

void SidebarRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Theme& theme = Theme::of(*this);
    const bool selected = isChecked();
    if (selected) {
        QPainterPath box;
        box.addRoundedRect(QRectF(rect()), 7, 7);
        painter.fillPath(box, theme.accent());
    }
    const QColor ink = selected ? QColor(Qt::white) : theme.primary();
    const QRectF symbolBox(10, (height() - 14) / 2.0, 18, 14);
    symbols::paint(painter, symbolBox, symbol_, ink);
    painter.setPen(ink);
    painter.setFont(Theme::rowTitleFont());
    painter.drawText(QRectF(10 + 18 + 9, 0, width() - 37, height()), Qt::AlignVCenter | Qt::AlignLeft,
                     text());
}

}  // namespace stashwell
