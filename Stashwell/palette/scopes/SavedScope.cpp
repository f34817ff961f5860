// The Saved scope: the saved items, then the pinned history items.
#include "palette/scopes/Scopes.h"

namespace stashwell::scopes {

PaletteScopeDescription saved() {
    PaletteScopeDescription d;
    d.rawValue = QStringLiteral("saved");
    d.title = QStringLiteral("Saved");
    d.symbol = QStringLiteral("star.fill");
    d.tint = ScopeTint::yellow;
    d.prompt = QStringLiteral("Search saved and pinned…");
    d.fieldName = searchFieldName();
    d.empty = {
        QStringLiteral("Save what you paste often"),
        QStringLiteral("Emails, links, logins and snippets, one double-tap Ctrl away. Select anything "
                       "in All and press {save}, or press {newSaved} to add one. Items you pin with {pin} "
                       "show up here too. Passwords are kept in your keyring."),
        QStringLiteral("star.fill")};
    d.offersNewSaved = true;
    d.rows = ScopeRows::savedAndPinned;
    return d;
}

}  // namespace stashwell::scopes
