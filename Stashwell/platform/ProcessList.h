#pragma once
// The running processes: their command names, when they started, who runs
// them and from which process, the display they draw on, and the program
// files they run.
#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/Result.h"

namespace stashwell {

struct ProcessInfo {
    std::int64_t pid = 0;
    QString name;                   // the command name (at most 15 characters on Linux)
    std::int64_t startSeconds = 0;  // wall-clock seconds since 1970, whole seconds
    std::int64_t parentPid = 0;
    std::int64_t userId = 0;  // the user it runs as
};

class ProcessList {
public:
    virtual ~ProcessList() = default;
    // Every process we may see; fails when they cannot be listed.
    virtual Result<std::vector<ProcessInfo>> processes() = 0;
    // The path of the program file the process runs; fails when the process
    // is gone or not ours to look at.
    virtual Result<QString> executablePath(std::int64_t pid) = 0;
    // The X display named in the process's environment, none when it names
    // none; fails when the environment cannot be read (another user's
    // process, or one that is gone).
    virtual Result<std::optional<QString>> displayOf(std::int64_t pid) = 0;
    // The user this program runs as, and the display it draws on (none
    // without one): the desktop session whose processes concern us.
    virtual std::int64_t ownUserId() = 0;
    virtual std::optional<QString> ownDisplay() = 0;
};

}  // namespace stashwell
