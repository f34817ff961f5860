#pragma once
// What takes the palette's keys first: the palette model. A view that hands
// its keys to the palette before its own widgets (PaletteKeyForwarder)
// takes this, not the model.
#include "palette/PaletteKeyEvent.h"

namespace stashwell {

class PaletteKeyHandler {
public:
    virtual ~PaletteKeyHandler() = default;

    // True when the key was taken; the widget then never sees it.
    virtual bool handleKey(const PaletteKeyEvent& event) = 0;
};

}  // namespace stashwell
