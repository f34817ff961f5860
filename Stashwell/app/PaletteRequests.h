#pragma once
// What the shell's controllers ask the palette to show: an overlay (the
// settings, the welcome tour, the markup of an image), and a fresh look at
// the screenshot set-up after it changed. Main thread only.
#include <optional>

#include "MarrowdeckCore/History/ClipboardItem.h"
#include "palette/SettingsSection.h"

namespace stashwell {

class PaletteRequests {
public:
    virtual ~PaletteRequests() = default;
    // With no section, the section shown last.
    virtual void openSettings(std::optional<SettingsSection> section) = 0;
    virtual void showOnboarding() = 0;
    // The tour's page on pasting: what this display lacks and what to do.
    virtual void showPastingHelp() = 0;
    virtual void openMarkup(const marrowdeck::ClipboardItem& item) = 0;
    // The screenshot tool's own floating thumbnail was turned off.
    virtual void screenshotThumbnailTurnedOff() = 0;
    // The screenshot set-up changed: the palette shows it afresh, selection and all.
    virtual void screenshotSetupChanged() = 0;
};

}  // namespace stashwell
