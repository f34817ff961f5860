#include "views/kit/BorderlessField.h"

#include <QLineEdit>

#include "views/kit/Theme.h"

namespace stashwell {

void styleBorderlessField(QLineEdit& field, const QFont& font, const Theme& theme) {
    field.setFrame(false);
    field.setFont(font);
    field.setAttribute(Qt::WA_MacShowFocusRect, false);
    // Colours in the field's own palette rather than a style sheet: a style
    // sheet fixes the palette the field had when it was polished, which is
    // the light one for a field built before its dark panel took it.
    QPalette palette = field.palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Text, theme.primary());
    palette.setColor(QPalette::PlaceholderText, theme.placeholder());
    field.setPalette(palette);
}

}  // namespace stashwell
