#pragma once
// The single settings store. Holds every setting of PreferenceKeys.h, read
// once from the user defaults at creation (registered defaults fill the
// gaps), and writes every assignment back at once. Subscribers hear each
// assignment, also one that repeats the current value.
#include <QObject>
#include <functional>
#include <memory>

#include "MarrowdeckCore/History/RetentionPolicy.h"
#include "app/PreferenceKeys.h"
#include "platform/UserDefaults.h"

namespace stashwell {

class Preferences : public QObject {
    Q_OBJECT

public:
    // Limits for pruning the history; none means the limit does not apply.
    using PruneLimits = marrowdeck::RetentionPolicy;

    // systemScreenshotLocation gives the screenshot tool's own save folder
    // (used when no folder is chosen); empty means ~/Pictures/Screenshots.
    explicit Preferences(UserDefaults& defaults, std::function<QString()> systemScreenshotLocation = {},
                         QObject* parent = nullptr);

    // The process-wide store over the application's standard user defaults,
    // created on first use; installShared replaces it (the application does
    // this once at start, before anything reads it).
    static Preferences& shared();
    static void installShared(std::unique_ptr<UserDefaults> defaults, std::function<QString()> systemScreenshotLocation);

    UserDefaults& defaults() const { return defaults_; }

    template <typename T>
    T get(const Setting<T>& setting) const {
        return SettingCodec<T>::fromVariant(current_.value(setting.key));
    }

    template <typename T>
    void set(const Setting<T>& setting, const T& value) {
        assign(setting.key, SettingCodec<T>::toVariant(value));
    }

    // Calls fn with each newly assigned value of the setting while context
    // lives. With Qt::QueuedConnection the value arrives on a later turn of
    // the context's event loop; with the default it arrives during the
    // assignment, before the store holds it.
    template <typename T, typename F>
    QMetaObject::Connection subscribe(const Setting<T>& setting, QObject* context, F fn,
                                      Qt::ConnectionType type = Qt::AutoConnection) {
        const QString key = setting.key;
        return connect(
            this, &Preferences::changed, context,
            [key, fn = std::move(fn)](const QString& changedKey, const QVariant& value) {
                if (changedKey == key) fn(SettingCodec<T>::fromVariant(value));
            },
            type);
    }

    // The folder the screenshot watcher watches: the chosen folder when one is
    // set (taken as given), else the screenshot tool's own folder.
    QString screenshotFolderURL() const;
    PruneLimits pruneLimits() const;
    QString systemScreenshotLocation() const;

signals:
    void willChange();
    void changed(const QString& key, const QVariant& value);

private:
    void assign(const QString& key, const QVariant& value);

    UserDefaults& defaults_;
    std::function<QString()> systemScreenshotLocation_;
    QVariantMap current_;
};

}  // namespace stashwell
