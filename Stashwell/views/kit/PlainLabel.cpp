#include "views/kit/PlainLabel.h"

#include <QLabel>

#include "views/kit/TextColor.h"

namespace stashwell {

QLabel* plainLabel(QWidget* parent, const QFont& font, const QString& objectName) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    if (!objectName.isEmpty()) label->setObjectName(objectName);
    return label;
}

QLabel* textLabel(QWidget* parent, const QString& text, const QFont& font, const QColor& colour,
                  const QString& objectName) {
    QLabel* label = plainLabel(parent, font, objectName);
    label->setText(text);
    setTextColor(*label, colour);
    return label;
}

QLabel* wrappingLabel(QWidget* parent, const QString& text, const QFont& font, const QColor& colour) {
    QLabel* label = textLabel(parent, text, font, colour);
    label->setWordWrap(true);
    return label;
}

}  // namespace stashwell
