#include "palette/SettingsSection.h"

namespace stashwell {

QString rawValue(SettingsSection section) {
    switch (section) {
        case SettingsSection::general:
            return QStringLiteral("general");
        case SettingsSection::clipboard:
            return QStringLiteral("clipboard");
        case SettingsSection::screenshots:
            return QStringLiteral("screenshots");
        case SettingsSection::calendar:
            return QStringLiteral("calendar");
        case SettingsSection::privacy:
            return QStringLiteral("privacy");
        case SettingsSection::guide:
            return QStringLiteral("guide");
        case SettingsSection::about:
            return QStringLiteral("about");
    }
    return {};
}

QString title(SettingsSection section) {
    QString text = rawValue(section);
    if (!text.isEmpty()) text[0] = text[0].toUpper();
    return text;
}

std::optional<SettingsSection> settingsSectionFromRawValue(QStringView raw) {
    for (SettingsSection section : allSettingsSections)
        if (rawValue(section) == raw) return section;
    return std::nullopt;
}

}  // namespace stashwell
