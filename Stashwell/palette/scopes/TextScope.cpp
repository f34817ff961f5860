// The Text scope: the texts in the history.
#include "palette/scopes/Scopes.h"

namespace stashwell::scopes {

using marrowdeck::SearchScope;

PaletteScopeDescription text() {
    PaletteScopeDescription d =
        searchingHistory(QStringLiteral("text"), QStringLiteral("Text"), SearchScope::text());
    d.empty = startingOut();
    return d;
}

}  // namespace stashwell::scopes
