#pragma once
// The palette's scopes, in the order of their chips and of the scope cycle.
#include <QString>
#include <QStringView>

#include <array>
#include <cstddef>
#include <optional>

namespace stashwell {

enum class PaletteScope { all, screenshots, text, reminders, saved, images, folders, calendar };

inline constexpr std::array<PaletteScope, 8> allPaletteScopes{
    PaletteScope::all,   PaletteScope::screenshots, PaletteScope::text,    PaletteScope::reminders,
    PaletteScope::saved, PaletteScope::images,      PaletteScope::folders, PaletteScope::calendar};

namespace scopecheck {
// Whether a number is one of the enum's scopes. A scope missing from this
// switch stops the build (the warning is an error here, whatever the build's
// flags), and the assertion below then stops it until allPaletteScopes lists
// the scope in its place.
#pragma GCC diagnostic push
#pragma GCC diagnostic error "-Wswitch"
constexpr bool isScope(int value) {
    switch (PaletteScope(value)) {
        case PaletteScope::all:
        case PaletteScope::screenshots:
        case PaletteScope::text:
        case PaletteScope::reminders:
        case PaletteScope::saved:
        case PaletteScope::images:
        case PaletteScope::folders:
        case PaletteScope::calendar:
            return true;
    }
    return false;
}
#pragma GCC diagnostic pop

constexpr bool listsEveryScopeInOrder() {
    for (std::size_t i = 0; i < allPaletteScopes.size(); ++i)
        if (allPaletteScopes[i] != PaletteScope(i) || !isScope(int(i))) return false;
    return !isScope(int(allPaletteScopes.size()));
}
}  // namespace scopecheck

static_assert(scopecheck::listsEveryScopeInOrder(),
              "allPaletteScopes lists every scope of the enum once, in the enum's order");

// The case name, which is also the scope's identity.
QString rawValue(PaletteScope scope);
// Exactly the eight raw values, case-sensitive; none for anything else.
std::optional<PaletteScope> paletteScopeFromRawValue(QStringView raw);

}  // namespace stashwell
