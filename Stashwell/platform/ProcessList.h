#pragma once
// The running processes: their command names, when they started, and the
// program files they run.
#include <QString>

#include <cstdint>
#include <vector>

#include "platform/Result.h"

namespace stashwell {

struct ProcessInfo {
    std::int64_t pid = 0;
    QString name;                   // the command name (at most 15 characters on Linux)
    std::int64_t startSeconds = 0;  // wall-clock seconds since 1970, whole seconds
};

class ProcessList {
public:
    virtual ~ProcessList() = default;
    // Every process we may see; fails when they cannot be listed.
    virtual Result<std::vector<ProcessInfo>> processes() = 0;
    // The path of the program file the process runs; fails when the process
    // is gone or not ours to look at.
    virtual Result<QString> executablePath(std::int64_t pid) = 0;
};

}  // namespace stashwell
