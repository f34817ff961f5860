#pragma once
// Thin scroll bars that lie over the content at its trailing and bottom
// edges instead of taking room beside it, without arrow buttons, their ends
// kept clear of rounded corners: a capsule of the primary colour, a little
// bolder under the pointer. The palette's scroll areas take them instead of
// the desktop's bars, whose square troughs and arrows cross the rounded
// boxes and cards they scroll in.
class QAbstractScrollArea;

namespace stashwell {

class OverlayScrollBars {
public:
    // The bar's thickness, the capsule's in it, and how far its ends keep
    // from the ends of the area.
    static constexpr int thickness = 10;
    static constexpr int capsule = 6;
    static constexpr int endInset = 6;

    static void apply(QAbstractScrollArea& area);
};

}  // namespace stashwell
