#pragma once
// Other programs of the desktop: whether an application handles a link
// scheme, where an installed program is, starting one with an argument list
// (never through a shell), the installed applications, and showing a file in
// the file manager.
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

#include "platform/Result.h"

namespace stashwell {

// An application as its .desktop file describes it.
struct InstalledApp {
    QString id;           // the desktop-file id ("org.gnome.Terminal"), our bundle id
    QString name;         // its Name
    QString icon;         // theme icon name or absolute path; may be empty
    QString windowClass;  // StartupWMClass; may be empty
    bool operator==(const InstalledApp&) const = default;
};

class DesktopApps {
public:
    virtual ~DesktopApps() = default;

    // Whether the desktop names an application for links of the scheme
    // ("zoommtg"). Schemes other than letters, digits, "+", "-" and "."
    // have none.
    virtual bool hasSchemeHandler(const QString& scheme) = 0;
    // The path of the first of the programs found on the search path, or none.
    virtual std::optional<QString> findProgram(const QStringList& names) = 0;
    // Starts the program with the arguments, each passed as it is; does not
    // wait for it. Fails when it cannot be started.
    virtual Result<void> startDetached(const QString& program, const QStringList& arguments) = 0;
    // The applications the desktop lists, by name.
    virtual QList<InstalledApp> installedApplications() = 0;
    // Opens the file manager on the folder holding `path` with it selected
    // (or, where no file manager offers that, on the folder itself). Fails at
    // once when nothing can be asked; a handler that starts and then cannot
    // open the folder is told through `notShown`, later, on the main thread,
    // unless `context` is gone by then.
    virtual Result<void> showInFileManager(const QString& path, QObject* context,
                                           std::function<void(PlatformError)> notShown) = 0;
};

}  // namespace stashwell
