#pragma once
// The palette's scopes, in the order of their chips and of the scope cycle.
#include <QString>
#include <QStringView>

#include <array>
#include <optional>

namespace stashwell {

enum class PaletteScope { all, screenshots, text, reminders, saved, images, folders, calendar };

inline constexpr std::array<PaletteScope, 8> allPaletteScopes{
    PaletteScope::all,   PaletteScope::screenshots, PaletteScope::text,    PaletteScope::reminders,
    PaletteScope::saved, PaletteScope::images,      PaletteScope::folders, PaletteScope::calendar};

// The case name, which is also the scope's identity.
QString rawValue(PaletteScope scope);
// Exactly the eight raw values, case-sensitive; none for anything else.
std::optional<PaletteScope> paletteScopeFromRawValue(QStringView raw);

}  // namespace stashwell
