// The All scope: everything the history holds; a typed time turns into the
// time converter.
#include "palette/scopes/Scopes.h"

namespace stashwell::scopes {

using marrowdeck::SearchScope;

PaletteScopeDescription all() {
    PaletteScopeDescription d =
        searchingHistory(QStringLiteral("all"), QStringLiteral("All"), SearchScope::all());
    d.empty = startingOut();
    d.convertsTime = true;
    return d;
}

}  // namespace stashwell::scopes
