#pragma once
#include "platform/ProcessList.h"

namespace stashwell {

class FakeProcessList final : public ProcessList {
public:
    Result<std::vector<ProcessInfo>> processes() override { return list; }
    std::vector<ProcessInfo> list;
};

}  // namespace stashwell
