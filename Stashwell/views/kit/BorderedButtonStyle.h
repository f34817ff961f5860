#pragma once
// The one look of a plain text button (Settings' buttons, the sign-in's
// Cancel and Copy Address): its text in the font it has, with room around
// it, on a faint rounded fill and border that read in both appearances (the
// text takes the panel's colours, so it follows a switch of appearance). A
// button that opens a menu (the time zones' "Add time zone") keeps its arrow
// clear of its text.
class QAbstractButton;

namespace stashwell {

// Whether the button is a plain one: the filled buttons of a main action,
// the borderless ones and those with a style of their own keep theirs.
bool takesBorderedButtonStyle(const QAbstractButton& button);

void applyBorderedButtonStyle(QAbstractButton& button);

}  // namespace stashwell
