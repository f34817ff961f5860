#pragma once
// The mark of a check box or a radio button, drawn to read in both
// appearances: an outline in the text's colour, faded, when off; the accent
// filled with a white tick or dot when on. The desktop's style outlines an
// empty box in a shade of the window's colour, which a dark panel hides.
class QAbstractButton;

namespace stashwell {

void applyToggleMarkStyle(QAbstractButton& button);

}  // namespace stashwell
