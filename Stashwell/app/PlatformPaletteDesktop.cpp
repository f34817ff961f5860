#include "app/PlatformPaletteDesktop.h"

#include "app/SystemScreenshotSettings.h"
#include "platform/AccessibilityTrust.h"
#include "platform/Pasteboard.h"

namespace stashwell {

bool PlatformPaletteDesktop::isAccessibilityTrusted() { return accessibility_.isTrusted(); }

bool PlatformPaletteDesktop::screenshotThumbnailEnabled() {
    return systemScreenshotThumbnailEnabled(screenshotSettings_);
}

std::optional<QString> PlatformPaletteDesktop::clipboardText() { return pasteboard_.text(); }

}  // namespace stashwell
