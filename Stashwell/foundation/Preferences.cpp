#include "foundation/Preferences.h"

#include <QDir>
#include <QStandardPaths>

namespace stashwell {

Preferences::Preferences(UserDefaults& defaults, std::function<QString()> systemScreenshotLocation,
                         QObject* parent)
    : QObject(parent), defaults_(defaults), systemScreenshotLocation_(std::move(systemScreenshotLocation)) {
    QVariantMap registered;
    for (const pref::SettingEntry& entry : pref::allSettings())
        if (entry.registered) registered.insert(entry.key, entry.defaultValue);
    defaults_.registerDefaults(registered);
    for (const pref::SettingEntry& entry : pref::allSettings()) {
        // A value of another type (written by hand, say) reads as the
        // default, and goes from the store, so that the user hears of it once.
        if (defaults_.hasStoredValue(entry.key) && !entry.reads(defaults_.value(entry.key))) {
            setBack_ << entry.key;
            defaults_.remove(entry.key);
        }
        current_.insert(entry.key, entry.read(defaults_));
    }
    defaults_.setSaveOutcomeHandler([this](const std::optional<QString>& failure,
                                           const QStringList& restored) { saveEnded(failure, restored); });
}

Preferences::~Preferences() { defaults_.setSaveOutcomeHandler({}); }

void Preferences::saveEnded(const std::optional<QString>& failure, const QStringList& restored) {
    for (const pref::SettingEntry& entry : pref::allSettings()) {
        if (!restored.contains(entry.key)) continue;
        // A value of another type that came back with the file reads as the
        // default it was set back to, as at the next start.
        if (defaults_.hasStoredValue(entry.key) && !entry.reads(defaults_.value(entry.key))) continue;
        const QVariant value = entry.read(defaults_);
        if (value == current_.value(entry.key)) continue;
        emit willChange();
        current_.insert(entry.key, value);
        emit changed(entry.key, value);
    }
    if (failure)
        emit saveFailed(*failure);
    else
        emit saved();
}

void Preferences::assign(const QString& key, const QVariant& value) {
    emit willChange();
    current_.insert(key, value);
    defaults_.setValue(key, value);  // an invalid value (none) removes the key
    emit changed(key, value);
}

QString Preferences::systemScreenshotLocation() const {
    if (systemScreenshotLocation_) {
        const QString location = systemScreenshotLocation_();
        if (!location.isEmpty()) return location;
    }
    return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation) +
           QStringLiteral("/Screenshots");
}

QString Preferences::screenshotFolderURL() const {
    const std::optional<QString> chosen = get(pref::screenshotFolderPath);
    if (chosen && !chosen->isEmpty()) return *chosen;
    return systemScreenshotLocation();
}

Preferences::PruneLimits Preferences::pruneLimits() const {
    PruneLimits limits;
    const qint64 days = get(pref::retentionDays);
    if (days >= 1) limits.maxAge = static_cast<double>(days) * 24.0 * 3600.0;
    const qint64 items = get(pref::maxItems);
    if (items >= 1) limits.maxItems = items;
    return limits;
}

}  // namespace stashwell
