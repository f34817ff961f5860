#pragma once
// Processes from /proc: the command name from "comm" and the start time from
// "stat" (clock ticks after boot) plus the boot time of /proc/stat, the
// program file from the "exe" link.
#include "platform/ProcessList.h"

namespace stashwell {

class ProcProcessList final : public ProcessList {
public:
    explicit ProcProcessList(QString procRoot = QStringLiteral("/proc")) : root_(std::move(procRoot)) {}
    Result<std::vector<ProcessInfo>> processes() override;
    Result<QString> executablePath(std::int64_t pid) override;

private:
    QString root_;
};

}  // namespace stashwell
