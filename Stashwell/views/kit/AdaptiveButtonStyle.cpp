#include "views/kit/AdaptiveButtonStyle.h"

#include <QPushButton>
#include <QToolButton>

namespace stashwell {

void applyAdaptiveButtonStyle(QAbstractButton& button) {
    // The desktop draws a flat button without bezel until it is pressed or
    // hovered, the same for symbol, text and symbol-and-text labels.
    if (auto* tool = qobject_cast<QToolButton*>(&button)) {
        tool->setAutoRaise(true);
        tool->setToolButtonStyle(button.text().isEmpty()  ? Qt::ToolButtonIconOnly
                                 : button.icon().isNull() ? Qt::ToolButtonTextOnly
                                                          : Qt::ToolButtonTextBesideIcon);
    } else if (auto* push = qobject_cast<QPushButton*>(&button)) {
        push->setFlat(true);
    }
    button.setCursor(Qt::ArrowCursor);
}

}  // namespace stashwell
