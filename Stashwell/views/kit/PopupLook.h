#pragma once
// Every popup window of the program (menus, the lists of combo boxes,
// tool tips) draws whole on any desktop. A desktop's style may make its
// popups translucent windows, which only a compositing manager blends with
// what lies below: without one, whatever such a window leaves unpainted
// shows black, and whatever it paints see-through shows darkened. So a
// popup is always an opaque window. One opened from the palette's window
// also takes the palette's colours and font, light or dark as the panel is
// (a switch of appearance carries them over as it does the panel's views);
// any other (the tray's menu) keeps the desktop's.

namespace stashwell {

// Puts the look over the application's style, whichever the desktop chose,
// before the first window shows.
void installPopupLook();

}  // namespace stashwell
