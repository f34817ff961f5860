#include "palette/CardText.h"

namespace stashwell {

void CardText::setText(const QString& text) {
    if (text == text_) return;
    text_ = text;
    emit textChanged();
}

}  // namespace stashwell
