#include "app/SettingsSaveNotice.h"

#include "foundation/Log.h"
#include "foundation/Preferences.h"
#include "platform/Notifications.h"

namespace stashwell {

SettingsSaveNotice::SettingsSaveNotice(Preferences& preferences, Notifications& notifications,
                                       QObject* parent)
    : QObject(parent), notifications_(notifications) {
    connect(&preferences, &Preferences::saveFailed, this, &SettingsSaveNotice::saveFailed);
    connect(&preferences, &Preferences::saved, this, [this] { told_ = false; });
}

void SettingsSaveNotice::saveFailed(const QString& message) {
    if (told_) return;
    told_ = true;
    const Result<void> shown = notifications_.show(
        title, message + QStringLiteral(" Your change was undone; the settings show what is saved."));
    // The failure itself was logged where the save failed.
    if (!shown)
        logWarning(logSettings,
                   QStringLiteral("couldn't show the settings save notification: ") + shown.error().reason);
}

}  // namespace stashwell
