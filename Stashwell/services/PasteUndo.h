#pragma once
// Undoing a paste made from the palette with Ctrl+Z for a short while.
// Stand-in of the capture subsystem: holds only what the shell needs for now
// (enabled, the armed plan and arming); restoring the field is not built yet.
#include <QString>
#include <optional>

#include "platform/Workspace.h"

namespace stashwell {

class PasteUndo {
public:
    static constexpr double armedSeconds = 15;

    struct Plan {
        std::optional<RunningApplication> application;
        std::optional<QString> pastedText;
        double armedUntil = 0;  // uptime
    };

    bool enabled = true;
    std::optional<Plan> plan;

    void arm(const std::optional<RunningApplication>& application, const std::optional<QString>& pastedText,
             double uptimeNow) {
        if (!enabled) return;
        plan = Plan{application, pastedText, uptimeNow + armedSeconds};
    }
};

}  // namespace stashwell
