#pragma once
// The palette changes its appearance in place, without building its views
// again. Views that draw with Theme::of while they paint, or restyle on a
// palette change, follow by themselves; the colours a view gave its widgets
// once, as it built them (a label's secondary text, a style sheet's fill),
// are the old appearance's: each becomes the same colour of the new one,
// and so does every symbol a button or a label was given once.
class QWidget;

namespace stashwell {

class Theme;

// Carries every colour of `from` set on a widget under `root` (its own
// palette, its style sheet, a button's symbol, a label's picture of a
// symbol) over to the same colour of `to`. Run once the new palette has
// reached every widget.
void switchAppearance(QWidget& root, const Theme& from, const Theme& to);

}  // namespace stashwell
