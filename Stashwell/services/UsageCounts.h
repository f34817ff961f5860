#pragma once
// The usage counts gathered since the last report: what one report carries,
// and what returns to the live counts when it is not delivered.
#include <QHash>
#include <QString>
#include <QVariantMap>

namespace stashwell {

struct UsageCounts {
    QHash<QString, qint64> counts;  // "opens", "open.hotkey", "panelSeconds", "action.markup"…
    double secondsSaved = 0;
    QHash<QString, QHash<QString, qint64>> apps;  // "copy"/"paste" → application → uses

    bool isPending() const { return !counts.isEmpty() || secondsSaved > 0 || !apps.isEmpty(); }
    // Adds `other` entry by entry, so counts returned from a failed report
    // are neither lost nor doubled.
    void add(const UsageCounts& other);

    // As kept in the user defaults between runs; a stored value of another
    // shape reads as whatever of it has the right shape.
    QVariantMap toVariant() const;
    static UsageCounts fromVariant(const QVariantMap& stored);
    bool operator==(const UsageCounts&) const = default;
};

}  // namespace stashwell
