#pragma once
// The closures through which the settings pages reach the shell. Until the
// shell installs its own, clearing does nothing, the count is 0 and there is
// no screenshot status.
#include <QString>
#include <functional>
#include <optional>

namespace stashwell {

struct SettingsActions {
    std::function<void()> clearHistory = [] {};
    std::function<qint64()> itemCount = [] { return qint64(0); };
    std::function<std::optional<QString>()> screenshotStatus = [] { return std::optional<QString>(); };
};

}  // namespace stashwell
