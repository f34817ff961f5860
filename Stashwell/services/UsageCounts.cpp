/*
 * Adds usage counts together and turns them into a variant map and back. Writing copies the values
 * unchecked; the checks sit in reading, which drops what it cannot use instead of failing. Both
 * directions share the keys "counts", "secondsSaved" and "apps", so a renamed key has to change in
 * both.
 */
#include "services/UsageCounts.h"

namespace stashwell {

namespace {
QVariantMap toVariant(const QHash<QString, qint64>& counts) {
    QVariantMap map;
    for (auto it = counts.constBegin(); it != counts.constEnd(); ++it) map.insert(it.key(), it.value());
    return map;
}

// A value that is no map gives an empty result. Entries that do not convert, or are zero or
// negative, are dropped: {"opens": 3, "x": 0} reads as {"opens": 3}.
QHash<QString, qint64> countsFrom(const QVariant& stored) {
    QHash<QString, qint64> counts;
    const QVariantMap map = stored.toMap();
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        bool ok = false;
        const qint64 count = it.value().toLongLong(&ok);
        if (ok && count > 0) counts.insert(it.key(), count);
    }
    return counts;
}
}  // namespace

void UsageCounts::add(const UsageCounts& other) {
    // A missing key starts at zero: 3 opens plus 2 give 5.
    for (auto it = other.counts.constBegin(); it != other.counts.constEnd(); ++it)
        counts[it.key()] += it.value();
    secondsSaved += other.secondsSaved;
    for (auto kind = other.apps.constBegin(); kind != other.apps.constEnd(); ++kind)
        for (auto app = kind.value().constBegin(); app != kind.value().constEnd(); ++app)
            apps[kind.key()][app.key()] += app.value();
}

QVariantMap UsageCounts::toVariant() const {
    QVariantMap apps;
    for (auto kind = this->apps.constBegin(); kind != this->apps.constEnd(); ++kind)
        apps.insert(kind.key(), stashwell::toVariant(kind.value()));
    return {{QStringLiteral("counts"), stashwell::toVariant(counts)},
            {QStringLiteral("secondsSaved"), secondsSaved},
            {QStringLiteral("apps"), apps}};
}

UsageCounts UsageCounts::fromVariant(const QVariantMap& stored) {
    UsageCounts result;
    result.counts = countsFrom(stored.value(QStringLiteral("counts")));
    bool ok = false;
    const double seconds = stored.value(QStringLiteral("secondsSaved")).toDouble(&ok);
    if (ok && seconds > 0) result.secondsSaved = seconds;
    const QVariantMap apps = stored.value(QStringLiteral("apps")).toMap();
    // A kind without valid entries is left out, since an empty inner table would already make
    // isPending() true.
    for (auto kind = apps.constBegin(); kind != apps.constEnd(); ++kind)
        if (auto counts = countsFrom(kind.value()); !counts.isEmpty()) result.apps.insert(kind.key(), counts);
    return result;
}

}  // namespace stashwell
