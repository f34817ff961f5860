#pragma once
#include <QHash>

#include "platform/ProcessList.h"

namespace stashwell {

class FakeProcessList final : public ProcessList {
public:
    Result<std::vector<ProcessInfo>> processes() override { return list; }
    Result<QString> executablePath(std::int64_t pid) override {
        ++executableLookups;
        const auto found = executables.constFind(pid);
        if (found == executables.constEnd()) return PlatformError{QStringLiteral("no such process"), 3};
        return *found;
    }
    std::vector<ProcessInfo> list;
    QHash<std::int64_t, QString> executables;
    int executableLookups = 0;
};

}  // namespace stashwell
