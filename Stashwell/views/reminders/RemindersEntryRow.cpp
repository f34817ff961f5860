/*
 * A hand-painted button whose wording and look depend on whether the typed text is empty. setState
 * stores the text and tint and asks for a repaint; paintEvent places the key hint at the right
 * first and gives the title what is left. Adding the reminder is up to whoever connects to the
 * button's clicked signal.
 */
#include "views/reminders/RemindersEntryRow.h"

#include <QPainter>

#include "palette/PaletteShortcuts.h"
#include "platform/Symbols.h"
#include "views/kit/KeyHint.h"
#include "views/kit/Theme.h"

namespace stashwell {

RemindersEntryRow::RemindersEntryRow(QWidget* parent) : QAbstractButton(parent) {
    setFixedHeight(height);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setObjectName(QStringLiteral("reminderEntryRow"));
    // Gives the row its empty-state name and tooltip at once; the tint stays invalid until the
    // owner calls setState.
    setState(QString(), QColor());
}

void RemindersEntryRow::setState(const QString& typed, const QColor& tint) {
    typed_ = typed;
    tint_ = tint;
    setAccessibleName(typed.isEmpty() ? QStringLiteral("New Reminder")
                                      : QStringLiteral("Add “%1”").arg(typed));
    setToolTip(typed.isEmpty() ? QStringLiteral("Type in the field above, then press ↩")
                               : QStringLiteral("Add this reminder"));
    update();
}

void RemindersEntryRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Theme& theme = Theme::of(*this);
    const QRect symbol(10, (height - 22) / 2, 22, 22);
    symbols::paint(painter, QRectF(symbol.adjusted(1, 1, -1, -1)), QStringLiteral("plus.circle.fill"), tint_);

    int right = width() - 10;
    const QStringList keys = keyCaps(PaletteShortcut::activate);
    if (!typed_.isEmpty()) {
        const int hintWidth = KeyHint::width(keys);
        KeyHint::paint(painter, QRect(right - hintWidth, 0, hintWidth, height), keys, false, theme);
        right -= hintWidth + 12;
    }
    const QFont font = Theme::font(14);
    painter.setFont(font);
    painter.setPen(typed_.isEmpty() ? tint_ : theme.primary());
    // symbol.right() is 10 + 22 - 1 = 31, so the text starts at 44, level with the titles in
    // ReminderRow. At width 320 a hint 30 wide moves right from 310 to 268 and leaves 224 for the
    // text.
    const QRect text(symbol.right() + 13, 0, std::max(0, right - symbol.right() - 13), height);
    painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
                     QFontMetrics(font).elidedText(typed_.isEmpty() ? QStringLiteral("New Reminder") : typed_,
                                                   Qt::ElideRight, text.width()));
}

}  // namespace stashwell
