#pragma once
// The application in front when a clipboard state was accepted.
#include <QString>

#include <optional>

namespace stashwell {

struct SourceApp {
    std::optional<QString> bundleID;  // the desktop id (or window class); none without a front window
    std::optional<QString> name;
    bool operator==(const SourceApp&) const = default;
};

}  // namespace stashwell
