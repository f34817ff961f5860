#pragma once
// The style of the palette's toolbar-like buttons (the header's back, new
// saved item and settings buttons, the item detail's buttons): borderless,
// whatever the label (a symbol, a text, or both). Callers set their own
// size, tooltip and accessible name after it.
class QAbstractButton;

namespace stashwell {

void applyAdaptiveButtonStyle(QAbstractButton& button);

}  // namespace stashwell
