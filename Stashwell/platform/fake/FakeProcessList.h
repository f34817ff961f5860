#pragma once
#include <QHash>
#include <QSet>

#include "platform/ProcessList.h"

namespace stashwell {

// The processes a test lists. A process draws on the session's own display
// unless `displays` names another (or none), and its environment is readable
// unless it is in `unreadable`.
class FakeProcessList final : public ProcessList {
public:
    Result<std::vector<ProcessInfo>> processes() override { return list; }
    Result<QString> executablePath(std::int64_t pid) override {
        ++executableLookups;
        const auto found = executables.constFind(pid);
        if (found == executables.constEnd()) return PlatformError{QStringLiteral("no such process"), 3};
        return *found;
    }
    Result<std::optional<QString>> displayOf(std::int64_t pid) override {
        if (unreadable.contains(pid)) return PlatformError{QStringLiteral("permission denied"), 13};
        const auto found = displays.constFind(pid);
        return found == displays.constEnd() ? display : *found;
    }
    std::int64_t ownUserId() override { return userId; }
    std::optional<QString> ownDisplay() override { return display; }

    std::vector<ProcessInfo> list;
    QHash<std::int64_t, QString> executables;
    int executableLookups = 0;
    std::int64_t userId = 0;
    std::optional<QString> display = QStringLiteral(":0");
    QHash<std::int64_t, std::optional<QString>> displays;
    QSet<std::int64_t> unreadable;
};

}  // namespace stashwell
