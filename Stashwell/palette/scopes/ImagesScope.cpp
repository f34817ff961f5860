// The Images scope: the images in the history.
#include "palette/scopes/Scopes.h"

namespace stashwell::scopes {

using marrowdeck::SearchScope;

PaletteScopeDescription images() {
    PaletteScopeDescription d =
        searchingHistory(QStringLiteral("images"), QStringLiteral("Images"), SearchScope::images());
    d.empty = {
        QStringLiteral("No images yet"),
        QStringLiteral("Copy an image, or take a screenshot to the clipboard with Ctrl+Shift+Print Screen."),
        QStringLiteral("photo.on.rectangle")};
    return d;
}

}  // namespace stashwell::scopes
