#include "palette/PaletteScope.h"

#include "palette/PaletteScopeDescription.h"

namespace stashwell {

QString rawValue(PaletteScope scope) { return describe(scope).rawValue; }

std::optional<PaletteScope> paletteScopeFromRawValue(QStringView raw) {
    for (PaletteScope scope : allPaletteScopes)
        if (rawValue(scope) == raw) return scope;
    return std::nullopt;
}

}  // namespace stashwell
