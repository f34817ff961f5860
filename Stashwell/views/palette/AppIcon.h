#pragma once
// Application icons by bundle identifier (on this desktop, the desktop-file
// id), as the palette's pills, rows and details show them. The app installs
// the workspace that knows the icon theme; lookups are cached for the run,
// since the theme is read from disk.
#include <QIcon>
#include <QString>

#include <optional>

namespace stashwell {

class Workspace;

// The application's icon, or a null icon when no workspace is installed, no
// identifier is given or the desktop knows no icon for it.
QIcon appIcon(const std::optional<QString>& bundleID);

// Installs the workspace that answers (none turns icons off) and forgets
// what was cached.
void setAppIconWorkspace(Workspace* workspace);

}  // namespace stashwell
