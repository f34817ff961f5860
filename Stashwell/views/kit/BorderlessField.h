#pragma once
// A one-line field drawn straight on the panel: no frame, no fill, the
// theme's text and placeholder colours. Used by the search header and by
// the cards' fields.
class QFont;
class QLineEdit;

namespace stashwell {

class Theme;

// Called again when the appearance changes: the colours are the theme's.
void styleBorderlessField(QLineEdit& field, const QFont& font, const Theme& theme);

}  // namespace stashwell
