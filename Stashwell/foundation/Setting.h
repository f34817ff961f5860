#pragma once
// One typed setting: its key in the user defaults, its built-in default and
// how its type is read from and written to the store, and whether a stored
// value is of that type (reads). The whole list of
// settings is in PreferenceKeys.h.
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <algorithm>
#include <optional>

#include "foundation/AppearancePreference.h"
#include "foundation/PasteTrigger.h"
#include "platform/UserDefaults.h"

namespace stashwell {

template <typename T>
struct Setting {
    using Type = T;
    QString key;
    T defaultValue;
    // False for a setting whose absence means something (no default registered).
    bool registered = true;
};

template <typename T>
struct SettingCodec;

template <>
struct SettingCodec<bool> {
    static QVariant toVariant(bool v) { return v; }
    static bool fromVariant(const QVariant& v) { return UserDefaults::toBool(v); }
    static bool read(const UserDefaults& d, const Setting<bool>& s) { return d.boolValue(s.key); }
    static bool reads(const QVariant& v) { return UserDefaults::readsAsBool(v); }
};

template <>
struct SettingCodec<qint64> {
    static QVariant toVariant(qint64 v) { return v; }
    static qint64 fromVariant(const QVariant& v) { return UserDefaults::toInteger(v); }
    static qint64 read(const UserDefaults& d, const Setting<qint64>& s) { return d.integerValue(s.key); }
    static bool reads(const QVariant& v) { return UserDefaults::readsAsInteger(v); }
};

template <>
struct SettingCodec<double> {
    static QVariant toVariant(double v) { return v; }
    static double fromVariant(const QVariant& v) { return v.toDouble(); }
    static double read(const UserDefaults& d, const Setting<double>& s) { return d.doubleValue(s.key); }
    static bool reads(const QVariant& v) { return UserDefaults::readsAsDouble(v); }
};

// A yes/no whose absence means something of its own.
template <>
struct SettingCodec<std::optional<bool>> {
    static QVariant toVariant(const std::optional<bool>& v) { return v ? QVariant(*v) : QVariant(); }
    static std::optional<bool> fromVariant(const QVariant& v) {
        if (!v.isValid()) return std::nullopt;
        return UserDefaults::toBool(v);
    }
    static std::optional<bool> read(const UserDefaults& d, const Setting<std::optional<bool>>& s) {
        return fromVariant(d.value(s.key));
    }
    static bool reads(const QVariant& v) { return UserDefaults::readsAsBool(v); }
};

// A dictionary kept as it is stored; its owner checks the shape of what it reads.
template <>
struct SettingCodec<QVariantMap> {
    static QVariant toVariant(const QVariantMap& v) { return v.isEmpty() ? QVariant() : QVariant(v); }
    static QVariantMap fromVariant(const QVariant& v) { return v.toMap(); }
    static QVariantMap read(const UserDefaults& d, const Setting<QVariantMap>& s) {
        const QVariant value = d.value(s.key);
        return value.typeId() == QMetaType::QVariantMap ? value.toMap() : QVariantMap();
    }
    static bool reads(const QVariant& v) { return v.typeId() == QMetaType::QVariantMap; }
};

template <>
struct SettingCodec<QStringList> {
    static QVariant toVariant(const QStringList& v) { return v; }
    static QStringList fromVariant(const QVariant& v) { return v.toStringList(); }
    static QStringList read(const UserDefaults& d, const Setting<QStringList>& s) {
        return d.stringListValue(s.key).value_or(s.defaultValue);
    }
    static bool reads(const QVariant& v) {
        if (v.typeId() == QMetaType::QStringList) return true;
        if (v.typeId() != QMetaType::QVariantList) return false;
        const QVariantList list = v.toList();
        return std::all_of(list.begin(), list.end(),
                           [](const QVariant& element) { return element.typeId() == QMetaType::QString; });
    }
};

template <>
struct SettingCodec<std::optional<QString>> {
    static QVariant toVariant(const std::optional<QString>& v) { return v ? QVariant(*v) : QVariant(); }
    static std::optional<QString> fromVariant(const QVariant& v) {
        if (!v.isValid()) return std::nullopt;
        return v.toString();
    }
    static std::optional<QString> read(const UserDefaults& d, const Setting<std::optional<QString>>& s) {
        return d.stringValue(s.key);
    }
    static bool reads(const QVariant& v) { return v.typeId() == QMetaType::QString; }
};

template <>
struct SettingCodec<PasteTrigger> {
    static QVariant toVariant(PasteTrigger v) { return rawValue(v); }
    static PasteTrigger fromVariant(const QVariant& v) {
        if (v.typeId() != QMetaType::QString) return PasteTrigger::holdCommandV;
        return pasteTriggerFromRaw(v.toString()).value_or(PasteTrigger::holdCommandV);
    }
    static PasteTrigger read(const UserDefaults& d, const Setting<PasteTrigger>& s) {
        return fromVariant(d.stringValue(s.key).value_or(QString()));
    }
    static bool reads(const QVariant& v) {
        return v.typeId() == QMetaType::QString && pasteTriggerFromRaw(v.toString()).has_value();
    }
};

template <>
struct SettingCodec<AppearancePreference> {
    static QVariant toVariant(AppearancePreference v) { return rawValue(v); }
    static AppearancePreference fromVariant(const QVariant& v) {
        if (v.typeId() != QMetaType::QString) return AppearancePreference::system;
        return appearancePreferenceFromRaw(v.toString()).value_or(AppearancePreference::system);
    }
    static AppearancePreference read(const UserDefaults& d, const Setting<AppearancePreference>& s) {
        return fromVariant(d.stringValue(s.key).value_or(QString()));
    }
    static bool reads(const QVariant& v) {
        return v.typeId() == QMetaType::QString && appearancePreferenceFromRaw(v.toString()).has_value();
    }
};

// A value the store does not hold (PreferenceKeys.h, stored::), read with
// the same typed read as the settings, written and removed under its key.
template <typename T>
T storedValue(const UserDefaults& defaults, const Setting<T>& value) {
    return SettingCodec<T>::read(defaults, value);
}
template <typename T>
void storeValue(UserDefaults& defaults, const Setting<T>& value, const T& newValue) {
    defaults.setValue(value.key, SettingCodec<T>::toVariant(newValue));
}
template <typename T>
void removeValue(UserDefaults& defaults, const Setting<T>& value) {
    defaults.remove(value.key);
}

}  // namespace stashwell
