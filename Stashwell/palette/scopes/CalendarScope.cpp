// The Calendar scope: no chip (the calendar has a tab of its own) and no
// rows; the week's meetings take the list's place.
#include "palette/scopes/Scopes.h"

namespace stashwell::scopes {

PaletteScopeDescription calendar() {
    PaletteScopeDescription d;
    d.rawValue = QStringLiteral("calendar");
    d.title = QStringLiteral("Calendar");
    d.hasChip = false;
    d.symbol = QStringLiteral("calendar");
    d.tint = ScopeTint::red;
    d.prompt = QStringLiteral("Search meetings…");
    d.fieldName = searchFieldName();
    d.empty = startingOut();
    d.rows = ScopeRows::none;
    d.convertsTime = true;
    d.surface = ScopeSurface::calendar;
    return d;
}

}  // namespace stashwell::scopes
