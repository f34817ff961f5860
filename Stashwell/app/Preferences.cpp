#include "app/Preferences.h"

#include <QDir>
#include <QStandardPaths>

#include "platform/linux/JsonFileUserDefaults.h"

namespace stashwell {

namespace {

struct SharedStore {
    std::unique_ptr<UserDefaults> defaults;
    std::unique_ptr<Preferences> preferences;
};

SharedStore& sharedStore() {
    static SharedStore store;
    return store;
}

}  // namespace

Preferences::Preferences(UserDefaults& defaults, std::function<QString()> systemScreenshotLocation,
                         QObject* parent)
    : QObject(parent), defaults_(defaults), systemScreenshotLocation_(std::move(systemScreenshotLocation)) {
    QVariantMap registered;
    for (const pref::SettingEntry& entry : pref::allSettings())
        if (entry.registered) registered.insert(entry.key, entry.defaultValue);
    defaults_.registerDefaults(registered);
    for (const pref::SettingEntry& entry : pref::allSettings()) current_.insert(entry.key, entry.read(defaults_));
}

Preferences& Preferences::shared() {
    SharedStore& store = sharedStore();
    if (!store.preferences) {
        if (!store.defaults) store.defaults = std::make_unique<JsonFileUserDefaults>(JsonFileUserDefaults::standardPath());
        store.preferences = std::make_unique<Preferences>(*store.defaults);
    }
    return *store.preferences;
}

void Preferences::installShared(std::unique_ptr<UserDefaults> defaults, std::function<QString()> systemScreenshotLocation) {
    SharedStore& store = sharedStore();
    store.preferences.reset();
    store.defaults = std::move(defaults);
    store.preferences = std::make_unique<Preferences>(*store.defaults, std::move(systemScreenshotLocation));
}

void Preferences::assign(const QString& key, const QVariant& value) {
    emit willChange();
    emit changed(key, value);
    current_.insert(key, value);
    defaults_.setValue(key, value);  // an invalid value (none) removes the key
}

QString Preferences::systemScreenshotLocation() const {
    if (systemScreenshotLocation_) {
        const QString location = systemScreenshotLocation_();
        if (!location.isEmpty()) return location;
    }
    return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation) + QStringLiteral("/Screenshots");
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
