#pragma once
// Readings of the screenshot tool's own settings: where it saves, and
// whether it shows its floating thumbnail.
#include <QString>

namespace stashwell {

class ScreenshotSettings;

// "location" as a folder path (a leading ~ is the home folder); when it is
// missing, not a text or empty, ~/Pictures/Screenshots, where the desktop's
// screenshot tools save by default.
QString systemScreenshotLocation(const ScreenshotSettings& settings);
// "show-thumbnail" when it is a Bool; true when missing or of another type.
bool systemScreenshotThumbnailEnabled(const ScreenshotSettings& settings);

}  // namespace stashwell
