/*
 * Converts the appearance setting to and from text, with rawValue() as the single source of the
 * spellings for both directions.
 */
#pragma once
// The palette's appearance: dark, light, or following the desktop.
#include <QString>
#include <array>
#include <optional>

namespace stashwell {

enum class AppearancePreference { dark, light, system };

// Parsing walks this list, so a value left out of it could be written but not read back.
inline constexpr std::array allAppearancePreferences{AppearancePreference::dark, AppearancePreference::light,
                                                     AppearancePreference::system};

inline QString rawValue(AppearancePreference appearance) {
    switch (appearance) {
        case AppearancePreference::dark:
            return QStringLiteral("dark");
        case AppearancePreference::light:
            return QStringLiteral("light");
        case AppearancePreference::system:
            return QStringLiteral("system");
    }
    return {};
}

inline std::optional<AppearancePreference> appearancePreferenceFromRaw(const QString& raw) {
    // The match is exact: "Dark" yields none.
    for (AppearancePreference a : allAppearancePreferences)
        if (rawValue(a) == raw) return a;
    return std::nullopt;
}

}  // namespace stashwell
