// The Reminders scope: no rows; the reminders list takes the list's place
// and the field adds a reminder.
#include "palette/scopes/Scopes.h"

namespace stashwell::scopes {

PaletteScopeDescription reminders() {
    PaletteScopeDescription d;
    d.rawValue = QStringLiteral("reminders");
    d.title = QStringLiteral("Reminders");
    d.symbol = QStringLiteral("plus.circle.fill");
    // The reminders service names no current list here: its fallback colour.
    d.tint = ScopeTint::orange;
    d.prompt = QStringLiteral("New reminder… press ↩ to add");
    d.fieldName = QStringLiteral("New reminder");
    d.empty = startingOut();
    d.rows = ScopeRows::none;
    d.surface = ScopeSurface::reminders;
    return d;
}

}  // namespace stashwell::scopes
