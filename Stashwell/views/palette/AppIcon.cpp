#include "views/palette/AppIcon.h"

#include <QHash>

#include "platform/Workspace.h"

namespace stashwell {

namespace {

struct AppIconCache {
    Workspace* workspace = nullptr;
    QHash<QString, QIcon> icons;
};

AppIconCache& cache() {
    static AppIconCache instance;
    return instance;
}

}  // namespace

QIcon appIcon(const std::optional<QString>& bundleID) {
    AppIconCache& state = cache();
    if (!state.workspace || !bundleID || bundleID->isEmpty()) return {};
    if (const auto found = state.icons.constFind(*bundleID); found != state.icons.constEnd()) return *found;
    const QIcon icon = state.workspace->applicationIcon(*bundleID);
    state.icons.insert(*bundleID, icon);
    return icon;
}

void setAppIconWorkspace(Workspace* workspace) {
    cache().workspace = workspace;
    cache().icons.clear();
}

}  // namespace stashwell
