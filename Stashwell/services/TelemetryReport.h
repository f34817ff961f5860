#pragma once
// One anonymous usage report, and the JSON document sent for it. Building the
// document is pure: everything it holds is in the report.
#include <QByteArray>
#include <QHash>
#include <QString>

#include "services/UsageCounts.h"

namespace stashwell {

struct TelemetryReport {
    QString installId;
    QString event;  // "install", "launch", "update" or "heartbeat"
    QString version;
    qint64 build = 0;
    QString os;
    bool developer = false;
    UsageCounts usage;
    QHash<QString, qint64> lifetime;
    QHash<QString, QString> appNames;  // application → display name
    QString country;                   // "" when the locale names no region
    QString timeZone;
    QHash<QString, QString> extra;
};

// The document as compact JSON, members in name order; the seconds saved go
// out as a whole number, rounded half away from zero.
QByteArray reportJson(const TelemetryReport& report);

}  // namespace stashwell
