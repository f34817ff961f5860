#include "palette/PaletteScope.h"

namespace stashwell {

QString rawValue(PaletteScope scope) {
    switch (scope) {
        case PaletteScope::all:
            return QStringLiteral("all");
        case PaletteScope::screenshots:
            return QStringLiteral("screenshots");
        case PaletteScope::text:
            return QStringLiteral("text");
        case PaletteScope::reminders:
            return QStringLiteral("reminders");
        case PaletteScope::saved:
            return QStringLiteral("saved");
        case PaletteScope::images:
            return QStringLiteral("images");
        case PaletteScope::folders:
            return QStringLiteral("folders");
        case PaletteScope::calendar:
            return QStringLiteral("calendar");
    }
    return {};
}

std::optional<PaletteScope> paletteScopeFromRawValue(QStringView raw) {
    for (PaletteScope scope : allPaletteScopes)
        if (rawValue(scope) == raw) return scope;
    return std::nullopt;
}

}  // namespace stashwell
