#include "palette/PaletteScopeDescription.h"

#include <algorithm>
#include <array>

#include "palette/scopes/Scopes.h"

namespace stashwell {

namespace {

// The table of scopes: each one's description, written in its own file.
// A scope without a row stops the build here.
PaletteScopeDescription describeAnew(PaletteScope scope) {
    switch (scope) {
        case PaletteScope::all:
            return scopes::all();
        case PaletteScope::screenshots:
            return scopes::screenshots();
        case PaletteScope::text:
            return scopes::text();
        case PaletteScope::reminders:
            return scopes::reminders();
        case PaletteScope::saved:
            return scopes::saved();
        case PaletteScope::images:
            return scopes::images();
        case PaletteScope::folders:
            return scopes::folders();
        case PaletteScope::calendar:
            return scopes::calendar();
    }
    // Not reached: every case returns.
    return scopes::all();
}

}  // namespace

const PaletteScopeDescription& describe(PaletteScope scope) {
    // Each row is made once, in the order of allPaletteScopes.
    static const auto rows = [] {
        std::array<PaletteScopeDescription, allPaletteScopes.size()> made;
        for (std::size_t i = 0; i < allPaletteScopes.size(); ++i) made[i] = describeAnew(allPaletteScopes[i]);
        return made;
    }();
    const auto found = std::find(allPaletteScopes.begin(), allPaletteScopes.end(), scope);
    return rows[std::size_t(found - allPaletteScopes.begin())];
}

}  // namespace stashwell
