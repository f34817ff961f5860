#pragma once
// What the palette asks of the desktop at once, while it decides what to do.
#include <QString>

#include <optional>

namespace stashwell {

class PaletteDesktop {
public:
    virtual ~PaletteDesktop() = default;

    // Whether synthetic keys may be sent (needed to paste by itself).
    virtual bool isAccessibilityTrusted() = 0;
    // Whether the screenshot tool shows its floating thumbnail.
    virtual bool screenshotThumbnailEnabled() = 0;
    // The clipboard's plain text, if it holds any.
    virtual std::optional<QString> clipboardText() = 0;
};

}  // namespace stashwell
