#pragma once
// Where the palette's panel stands and how it looks: the place the user
// dragged it to, and the appearance it draws in. Main thread only.

namespace stashwell {

class PanelArrangement {
public:
    virtual ~PanelArrangement() = default;
    // The user dragged the panel to this origin (Qt's global coordinates).
    virtual void rememberPosition(double x, double y) = 0;
    // Forgets the remembered place.
    virtual void resetPosition() = 0;
    // Draws the panel in the appearance now chosen, in place: whatever it
    // shows, its scroll positions and the focus stay as they are.
    virtual void applyAppearance() = 0;
};

}  // namespace stashwell
