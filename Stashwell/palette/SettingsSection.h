#pragma once
// The pages of the settings overlay, in the order of its sidebar.
#include <QString>
#include <QStringView>

#include <array>
#include <optional>

namespace stashwell {

enum class SettingsSection { general, clipboard, screenshots, calendar, privacy, guide, about };

inline constexpr std::array<SettingsSection, 7> allSettingsSections{
    SettingsSection::general,  SettingsSection::clipboard, SettingsSection::screenshots,
    SettingsSection::calendar, SettingsSection::privacy,   SettingsSection::guide,
    SettingsSection::about};

// The case name, which is also the section's identity.
QString rawValue(SettingsSection section);
// The case name with a capital first letter ("General").
QString title(SettingsSection section);
// Exactly the seven raw values; none for anything else.
std::optional<SettingsSection> settingsSectionFromRawValue(QStringView raw);

}  // namespace stashwell
