#pragma once
// Colours the text of a label or a button in a view. A widget draws its text
// with its foreground role, which it takes from the nearest ancestor that
// names one: a label inside a button draws with the button-text role, not
// the window-text one. So the colour goes to every text role, and a label
// is fixed to the window-text role, whatever it is placed in.
class QColor;
class QWidget;

namespace stashwell {

void setTextColor(QWidget& widget, const QColor& color);

}  // namespace stashwell
