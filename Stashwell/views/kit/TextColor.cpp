#include "views/kit/TextColor.h"

#include <QLabel>
#include <QPalette>

namespace stashwell {

void setTextColor(QWidget& widget, const QColor& color) {
    if (qobject_cast<QLabel*>(&widget)) widget.setForegroundRole(QPalette::WindowText);
    QPalette palette = widget.palette();
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        palette.setColor(role, color);
    widget.setPalette(palette);
}

}  // namespace stashwell
