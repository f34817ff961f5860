#pragma once
// The palette's questions to the desktop, answered by the platform: trust
// for synthetic keys, the screenshot tool's thumbnail, the clipboard's text.
#include "palette/PaletteDesktop.h"

namespace stashwell {

class AccessibilityTrust;
class Pasteboard;
class ScreenshotSettings;

class PlatformPaletteDesktop final : public PaletteDesktop {
public:
    PlatformPaletteDesktop(AccessibilityTrust& accessibility, ScreenshotSettings& screenshotSettings,
                           Pasteboard& pasteboard)
        : accessibility_(accessibility), screenshotSettings_(screenshotSettings), pasteboard_(pasteboard) {}

    bool isAccessibilityTrusted() override;
    bool screenshotThumbnailEnabled() override;
    std::optional<QString> clipboardText() override;

private:
    AccessibilityTrust& accessibility_;
    ScreenshotSettings& screenshotSettings_;
    Pasteboard& pasteboard_;
};

}  // namespace stashwell
