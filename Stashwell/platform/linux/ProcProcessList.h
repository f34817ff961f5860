#pragma once
// Processes from /proc: the command name, the parent and the start time
// from "stat" (clock ticks after boot) plus the boot time of /proc/stat, the
// user from the owner of the process's folder, the display from "environ",
// the program file from the "exe" link.
#include "platform/ProcessList.h"

namespace stashwell {

class ProcProcessList final : public ProcessList {
public:
    // `display`: the session's own display; DISPLAY of this process when not given.
    explicit ProcProcessList(QString procRoot = QStringLiteral("/proc"),
                             std::optional<std::optional<QString>> display = std::nullopt);
    Result<std::vector<ProcessInfo>> processes() override;
    Result<QString> executablePath(std::int64_t pid) override;
    Result<std::optional<QString>> displayOf(std::int64_t pid) override;
    std::int64_t ownUserId() override;
    std::optional<QString> ownDisplay() override { return display_; }

private:
    QString root_;
    std::optional<QString> display_;
};

}  // namespace stashwell
