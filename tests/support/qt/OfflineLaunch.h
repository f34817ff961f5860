#pragma once
// What a test sets in the user defaults before it launches the real shell:
// usage statistics off, and the product's web service looked for on this
// machine (a port where nothing answers), so that no launch of a test
// reaches the internet. The end-to-end scripts do the same in
// tests/support/offline-launch.sh.
#include <optional>

#include "foundation/PreferenceKeys.h"

namespace testsupport {

inline const QString offlineServiceURL = QStringLiteral("https://127.0.0.1:1");

inline void keepLaunchOffline(stashwell::UserDefaults& defaults) {
    stashwell::storeValue(defaults, stashwell::stored::shareUsageStats, std::optional(false));
    stashwell::storeValue(defaults, stashwell::stored::serverURL, std::optional(offlineServiceURL));
}

}  // namespace testsupport
