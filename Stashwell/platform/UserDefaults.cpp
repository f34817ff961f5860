#include "platform/UserDefaults.h"

#include <cmath>
#include <limits>

namespace stashwell {

namespace {

bool isNumber(const QVariant& v) {
    switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Double:
        case QMetaType::Float:
            return true;
        default:
            return false;
    }
}

// Leading optional sign and digits, like a settings store's integer read of text.
qint64 leadingInteger(const QString& text) {
    const QString t = text.trimmed();
    int i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-')) negative = t[i++] == u'-';
    qint64 result = 0;
    for (; i < t.size() && t[i].isDigit() && t[i].unicode() < 128; ++i) {
        const int digit = t[i].unicode() - '0';
        if (result > (std::numeric_limits<qint64>::max() - digit) / 10) return 0;
        result = result * 10 + digit;
    }
    return negative ? -result : result;
}

}  // namespace

bool UserDefaults::toBool(const QVariant& value) {
    if (value.typeId() == QMetaType::Bool) return value.toBool();
    if (isNumber(value)) return value.toDouble() != 0.0;
    if (value.typeId() == QMetaType::QString) {
        const QString t = value.toString().trimmed().toLower();
        if (t == u"true" || t == u"yes") return true;
        return leadingInteger(t) != 0;
    }
    return false;
}

qint64 UserDefaults::toInteger(const QVariant& value) {
    if (value.typeId() == QMetaType::Bool) return value.toBool() ? 1 : 0;
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float) {
        const double d = value.toDouble();
        if (!std::isfinite(d) || std::fabs(d) >= 9.2e18) return 0;
        return static_cast<qint64>(d);
    }
    if (isNumber(value)) return value.toLongLong();
    if (value.typeId() == QMetaType::QString) return leadingInteger(value.toString());
    return 0;
}

bool UserDefaults::readsAsBool(const QVariant& value) {
    if (value.typeId() == QMetaType::Bool || isNumber(value)) return true;
    if (value.typeId() != QMetaType::QString) return false;
    const QString t = value.toString().trimmed().toLower();
    bool ok = false;
    t.toLongLong(&ok);
    return ok || t == u"true" || t == u"yes" || t == u"false" || t == u"no";
}

bool UserDefaults::readsAsInteger(const QVariant& value) {
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
        return std::isfinite(value.toDouble()) && std::fabs(value.toDouble()) < 9.2e18;
    if (isNumber(value)) return true;
    bool ok = false;
    if (value.typeId() == QMetaType::QString) value.toString().trimmed().toLongLong(&ok);
    return ok;
}

bool UserDefaults::readsAsDouble(const QVariant& value) {
    if (isNumber(value)) return true;
    bool ok = false;
    if (value.typeId() == QMetaType::QString) value.toString().trimmed().toDouble(&ok);
    return ok;
}

void UserDefaults::ensureLoaded() const {
    std::call_once(loadOnce_, [this] {
        if (!load_) return;
        stored_ = load_();
        load_ = nullptr;
    });
}

const QVariantMap& UserDefaults::stored() const {
    ensureLoaded();
    return stored_;
}

QVariant UserDefaults::value(const QString& key) const {
    const QVariantMap& values = stored();
    const auto found = values.constFind(key);
    if (found != values.constEnd()) return *found;
    return registered_.value(key);
}

void UserDefaults::setValue(const QString& key, const QVariant& value) {
    if (!value.isValid()) {
        remove(key);
        return;
    }
    ensureLoaded();
    stored_.insert(key, value);
    persist(stored_);
}

void UserDefaults::remove(const QString& key) {
    ensureLoaded();
    stored_.remove(key);
    persist(stored_);
}

void UserDefaults::reportSaveOutcome(const std::optional<QString>& failure, const QVariantMap& saved) {
    QStringList restored;
    if (failure) {
        ensureLoaded();
        for (auto it = stored_.constBegin(); it != stored_.constEnd(); ++it)
            if (!saved.contains(it.key()) || saved.value(it.key()) != it.value()) restored << it.key();
        for (auto it = saved.constBegin(); it != saved.constEnd(); ++it)
            if (!stored_.contains(it.key())) restored << it.key();
        stored_ = saved;
    }
    if (saveOutcome_) saveOutcome_(failure, restored);
}

void UserDefaults::registerDefaults(const QVariantMap& defaults) {
    for (auto it = defaults.constBegin(); it != defaults.constEnd(); ++it)
        registered_.insert(it.key(), it.value());
}

bool UserDefaults::boolValue(const QString& key) const { return toBool(value(key)); }

qint64 UserDefaults::integerValue(const QString& key) const { return toInteger(value(key)); }

double UserDefaults::doubleValue(const QString& key) const {
    const QVariant v = value(key);
    if (isNumber(v)) return v.toDouble();
    if (v.typeId() == QMetaType::Bool) return v.toBool() ? 1.0 : 0.0;
    if (v.typeId() == QMetaType::QString) {
        bool ok = false;
        const double d = v.toString().trimmed().toDouble(&ok);
        return ok ? d : 0.0;
    }
    return 0.0;
}

std::optional<QString> UserDefaults::stringValue(const QString& key) const {
    const QVariant v = value(key);
    if (v.typeId() != QMetaType::QString) return std::nullopt;
    return v.toString();
}

std::optional<QStringList> UserDefaults::stringListValue(const QString& key) const {
    const QVariant v = value(key);
    if (v.typeId() == QMetaType::QStringList) return v.toStringList();
    if (v.typeId() != QMetaType::QVariantList) return std::nullopt;
    QStringList out;
    for (const QVariant& element : v.toList()) {
        if (element.typeId() != QMetaType::QString) return std::nullopt;
        out << element.toString();
    }
    return out;
}

}  // namespace stashwell
