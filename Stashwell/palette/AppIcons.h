#pragma once
// The icons of the applications items came from, looked up through the
// workspace (desktop files and the icon theme) and kept as long as the
// object lives, so that drawing rows never asks the desktop twice for an
// icon it has found. The shell makes one and hands it to the views that
// draw icons. An application found by its identifier is kept; an identifier
// that names no application is asked for again (it may be installed
// meanwhile). By name, misses are kept too: a name that matched nothing is
// not looked up again. Main thread only.
#include <QHash>
#include <QPixmap>
#include <QString>

#include <optional>

namespace stashwell {

class Workspace;

class AppIcons {
public:
    // The side of the icons handed out, in points.
    static constexpr int side = 64;

    explicit AppIcons(Workspace* workspace = nullptr) : workspace_(workspace) {}

    // The workspace the icons come from (none: no icons). Forgets what the
    // previous one gave.
    void setWorkspace(Workspace* workspace);

    std::optional<QPixmap> forBundleID(const std::optional<QString>& bundleID);
    std::optional<QPixmap> forAppName(const QString& name);

private:
    Workspace* workspace_ = nullptr;
    QHash<QString, QPixmap> byBundleID_;
    QHash<QString, std::optional<QPixmap>> byName_;
};

}  // namespace stashwell
