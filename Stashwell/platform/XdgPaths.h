#pragma once
// Where Stashwell keeps its files, after the XDG base-directory rules:
// data ~/.local/share/Stashwell, config ~/.config/Stashwell, state
// ~/.local/state/Stashwell, cache ~/.cache/Stashwell. The XDG_* variables move
// them (a relative value is ignored, as the rules require). Folders are
// created private to the user (0700) when a caller asks for them.
#include <QString>

#include "platform/Result.h"

namespace stashwell {

class XdgPaths {
public:
    enum class Kind { Data, Config, State, Cache };

    static inline const QString appName = QStringLiteral("Stashwell");

    // The base folder for a kind (such as ~/.local/share), never created here.
    static QString home(Kind kind);
    // The application's folder of that kind (home plus the app name); not created.
    static QString appFolder(Kind kind, const QString& app = appName);
    // appFolder, created 0700 with its missing parents when needed. Returns
    // the path even when it could not be created, so callers fail on use.
    static QString ensureAppFolder(Kind kind, const QString& app = appName);
    // Creates the folder and its missing parents with mode 0700; an existing
    // folder keeps its parents' modes but gets 0700 itself.
    static Result<void> makePrivateFolder(const QString& path);
    // Creates the folder and its missing parents, each new one 0700, for a
    // shared folder (such as ~/.config/autostart): one that exists already
    // keeps its mode, which is the user's.
    static Result<void> createMissingFolders(const QString& path);
};

}  // namespace stashwell
