// The Folders scope: the folders; an open folder's items come through the
// search.
#include "palette/scopes/Scopes.h"

namespace stashwell::scopes {

PaletteScopeDescription folders() {
    PaletteScopeDescription d;
    d.rawValue = QStringLiteral("folders");
    d.title = QStringLiteral("Folders");
    d.symbol = QStringLiteral("magnifyingglass");
    d.prompt = QStringLiteral("Search folders…");
    d.fieldName = searchFieldName();
    d.empty = {QStringLiteral("No folders yet"),
               QStringLiteral("Select any item and press {save} to create a folder."),
               QStringLiteral("folder")};
    d.rows = ScopeRows::folders;
    return d;
}

}  // namespace stashwell::scopes
