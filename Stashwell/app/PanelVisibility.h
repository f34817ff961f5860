#pragma once
// The palette's panel as the controllers see it: shown, hidden (with work to
// run once it has gone, so a paste or a dialog reaches the window behind),
// and the window that was in front when it came up. Main thread only.
#include <QString>

#include <functional>
#include <optional>

#include "platform/Workspace.h"

namespace stashwell {

class PanelVisibility {
public:
    virtual ~PanelVisibility() = default;
    virtual void show() = 0;
    // The reason goes to the log; completion runs once the panel has gone.
    virtual void hide(const QString& reason, std::function<void()> completion) = 0;
    void hide(const QString& reason) { hide(reason, {}); }
    virtual bool isVisible() const = 0;
    // The application in front when the panel was shown: pastes go back there.
    virtual std::optional<RunningApplication> previousApp() const = 0;
};

}  // namespace stashwell
