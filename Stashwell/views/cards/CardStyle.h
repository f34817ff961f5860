#pragma once
// Small pieces the cards share: the hairline between a card's field and its
// list, the borderless field, and the symbol before it.
#include <QString>

class QLabel;
class QLineEdit;
class QWidget;

namespace stashwell {

class Theme;

// A 1 pt rule in the theme's hairline colour, the card's full width.
QWidget* makeCardSeparator();
void styleCardSeparator(QWidget& separator, const Theme& theme);
// A one-line field without frame or fill, in 13 pt.
void styleCardField(QLineEdit& field, const Theme& theme);
// The field's leading symbol, in the secondary style.
void styleCardSymbol(QLabel& label, const QString& symbol, const Theme& theme);
// A centred note in 12 pt secondary, with `space` above and below.
void styleCardNote(QLabel& label, int space, const Theme& theme);

}  // namespace stashwell
