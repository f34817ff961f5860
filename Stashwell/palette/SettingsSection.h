#pragma once
// The sections of the settings overlay.
// Stand-in of the palette subsystem: holds only what the shell needs for now.
namespace stashwell {

enum class SettingsSection { general, clipboard, screenshots, privacy, about, calendar };

}  // namespace stashwell
