#pragma once
// The screenshot tool's settings that the app reads and, when the user sets
// screenshots up, writes: "location" (the folder screenshots land in) and
// "show-thumbnail". Values keep their stored type, because a location stored
// as a number or a thumbnail flag stored as text must read as absent.
#include <QString>
#include <QVariant>

#include "platform/Result.h"

namespace stashwell {

namespace ScreenshotSettingsKey {
inline const QString location = QStringLiteral("location");
inline const QString showThumbnail = QStringLiteral("show-thumbnail");
}  // namespace ScreenshotSettingsKey

class ScreenshotSettings {
public:
    virtual ~ScreenshotSettings() = default;

    // The stored value (bool, number, text…), or an invalid QVariant.
    virtual QVariant value(const QString& key) const = 0;
    // Changes the value for this process; an invalid QVariant removes it.
    virtual void setValue(const QString& key, const QVariant& value) = 0;
    // Writes pending changes where other processes see them; on a failure
    // they stay pending.
    virtual Result<void> synchronize() = 0;
};

}  // namespace stashwell
