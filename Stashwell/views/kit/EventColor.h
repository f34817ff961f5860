#pragma once
// The colour an event or a calendar is drawn with: its own sRGB colour, or
// the desktop's named colour in the view's appearance.
#include <QColor>

#include "calendar/DisplayColor.h"
#include "views/kit/Theme.h"

namespace stashwell {

inline QColor resolvedColor(const DisplayColor& color, const Theme& theme, double opacity = 1) {
    QColor resolved;
    if (const QColor* rgb = std::get_if<QColor>(&color.value)) {
        resolved = *rgb;
    } else {
        switch (std::get<SystemColor>(color.value)) {
            case SystemColor::blue:
                resolved = theme.blue();
                break;
        }
    }
    resolved.setAlphaF(float(resolved.alphaF() * opacity));
    return resolved;
}

}  // namespace stashwell
