#pragma once
// The closures through which the settings pages reach the shell.
#include <QString>
#include <functional>
#include <optional>

namespace stashwell {

struct SettingsActions {
    std::function<void()> clearHistory;
    std::function<qint64()> itemCount;
    std::function<std::optional<QString>()> screenshotStatus;
};

}  // namespace stashwell
