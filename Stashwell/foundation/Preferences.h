#pragma once
// The single settings store. Holds every setting of PreferenceKeys.h, read
// once from the user defaults at creation (registered defaults fill the
// gaps, and stand in for stored values of the wrong type), and writes every
// assignment back at once. Subscribers hear each
// assignment, also one that repeats the current value, after the store
// holds it. When the user defaults cannot save a change, the setting goes
// back to the value that is saved, so what a control shows is what the next
// start will read. One store is made at start and handed to whoever needs it.
#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>

#include "MarrowdeckCore/History/RetentionPolicy.h"
#include "foundation/PreferenceKeys.h"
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
    ~Preferences() override;

    UserDefaults& defaults() const { return defaults_; }
    // The settings whose stored values were of another type than theirs, by
    // key: they read as their defaults, and their stored values were removed.
    const QStringList& setBack() const { return setBack_; }

    template <typename T>
    T get(const Setting<T>& setting) const {
        return SettingCodec<T>::fromVariant(current_.value(setting.key));
    }

    template <typename T>
    void set(const Setting<T>& setting, const T& value) {
        assign(setting.key, SettingCodec<T>::toVariant(value));
    }

    // Calls fn with each newly assigned value of the setting while context
    // lives, during the assignment and after the store holds the value. The
    // value current when subscribing is not delivered.
    template <typename T, typename F>
    QMetaObject::Connection subscribe(const Setting<T>& setting, QObject* context, F fn) {
        const QString key = setting.key;
        return connect(this, &Preferences::changed, context,
                       [key, fn = std::move(fn)](const QString& changedKey, const QVariant& value) {
                           if (changedKey == key) fn(SettingCodec<T>::fromVariant(value));
                       });
    }

    // The folder the screenshot watcher watches: the chosen folder when one is
    // set (taken as given), else the screenshot tool's own folder.
    QString screenshotFolderURL() const;
    PruneLimits pruneLimits() const;
    QString systemScreenshotLocation() const;

signals:
    // Before any setting changes (what views observe to redraw).
    void willChange();
    // After the store holds the new value; also when a value that could not
    // be saved goes back to the one that is.
    void changed(const QString& key, const QVariant& value);
    // The user defaults could not save the latest changes (message: why, for
    // the user); the settings read what is saved again.
    void saveFailed(const QString& message);
    // The user defaults saved every change so far.
    void saved();

private:
    void assign(const QString& key, const QVariant& value);
    void saveEnded(const std::optional<QString>& failure, const QStringList& restored);

    UserDefaults& defaults_;
    std::function<QString()> systemScreenshotLocation_;
    QVariantMap current_;
    QStringList setBack_;
};

}  // namespace stashwell
