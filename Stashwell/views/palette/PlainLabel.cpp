#include "views/palette/PlainLabel.h"

#include <QLabel>

namespace stashwell {

QLabel* plainLabel(QWidget* parent, const QFont& font, const QString& objectName) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    if (!objectName.isEmpty()) label->setObjectName(objectName);
    return label;
}

}  // namespace stashwell
