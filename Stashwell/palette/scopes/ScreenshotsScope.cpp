// The Screenshots scope: the screenshots in the history, with the offer to
// import those taken before.
#include "palette/scopes/Scopes.h"

namespace stashwell::scopes {

using marrowdeck::SearchScope;

PaletteScopeDescription screenshots() {
    PaletteScopeDescription d = searchingHistory(QStringLiteral("screenshots"), QStringLiteral("Screenshots"),
                                                 SearchScope::screenshots());
    // Print Screen takes the desktop's screenshots where the Mac has its
    // screenshot shortcuts: with Shift the whole screen, with Alt a window.
    d.empty = {QStringLiteral("No screenshots yet"),
               QStringLiteral("Take a screenshot with Print Screen and it shows up here."),
               QStringLiteral("camera.viewfinder")};
    d.emptyHintWithoutImport = QStringLiteral(
        "Stashwell can import screenshots you take with Print Screen, Shift+Print Screen or Alt+Print "
        "Screen.");
    d.offersImport = true;
    return d;
}

}  // namespace stashwell::scopes
