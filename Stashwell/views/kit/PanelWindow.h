#pragma once
// The palette's window as the rest of the program knows it: a window drawn in
// one of the two appearances, with the colours of that appearance. A popup
// opened from it (a menu, a list that drops down, a tool tip) takes them.
#include <QPalette>

namespace stashwell {

class PanelWindow {
public:
    virtual bool isDark() const = 0;

    // The colours of an appearance, as the views read them (Theme::of).
    static QPalette paletteFor(bool dark);

protected:
    ~PanelWindow() = default;
};

}  // namespace stashwell
