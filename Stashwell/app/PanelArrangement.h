#pragma once
// Where the palette's panel stands and how it is built: the place the user
// dragged it to, and building it again after a change of appearance. Main
// thread only.

namespace stashwell {

class PanelArrangement {
public:
    virtual ~PanelArrangement() = default;
    // The user dragged the panel to this origin (Qt's global coordinates).
    virtual void rememberPosition(double x, double y) = 0;
    // Forgets the remembered place.
    virtual void resetPosition() = 0;
    // Builds the panel again; a visible panel is shown again.
    virtual void rebuild() = 0;
};

}  // namespace stashwell
