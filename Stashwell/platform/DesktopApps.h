#pragma once
// Other programs of the desktop: whether an application handles a link
// scheme, where an installed program is, and starting one with an argument
// list (never through a shell).
#include <QString>
#include <QStringList>

#include <optional>

#include "platform/Result.h"

namespace stashwell {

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
};

}  // namespace stashwell
