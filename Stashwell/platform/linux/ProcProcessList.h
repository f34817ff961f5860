#pragma once
// Processes from /proc: the command name from "comm" and the start time from
// "stat" (clock ticks after boot) plus the boot time of /proc/stat.
#include "platform/ProcessList.h"

namespace stashwell {

class ProcProcessList final : public ProcessList {
public:
    explicit ProcProcessList(QString procRoot = QStringLiteral("/proc")) : root_(std::move(procRoot)) {}
    Result<std::vector<ProcessInfo>> processes() override;

private:
    QString root_;
};

}  // namespace stashwell
