#pragma once
// The icons of the applications items came from, looked up through the
// workspace (desktop files and the icon theme) and kept for the whole
// process, so that drawing rows never asks the desktop twice for an icon it
// has found. An application found by its identifier is kept; an identifier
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

    // The one set of caches of the process.
    static AppIcons& shared();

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

// The shared caches' answers.
inline std::optional<QPixmap> appIconForBundleID(const std::optional<QString>& bundleID) {
    return AppIcons::shared().forBundleID(bundleID);
}
inline std::optional<QPixmap> appIconForAppName(const QString& name) {
    return AppIcons::shared().forAppName(name);
}

}  // namespace stashwell
