#include "calendar/CalendarSettings.h"

#include <QTimeZone>
#include <algorithm>

namespace stashwell::CalendarSettings {

const QStringList& commonTimeZones() {
    static const QStringList zones{
        QStringLiteral("Pacific/Honolulu"),    QStringLiteral("America/Los_Angeles"),
        QStringLiteral("America/Denver"),      QStringLiteral("America/Chicago"),
        QStringLiteral("America/New_York"),    QStringLiteral("America/Toronto"),
        QStringLiteral("America/Mexico_City"), QStringLiteral("America/Sao_Paulo"),
        QStringLiteral("Europe/London"),       QStringLiteral("Europe/Dublin"),
        QStringLiteral("Europe/Lisbon"),       QStringLiteral("Europe/Paris"),
        QStringLiteral("Europe/Berlin"),       QStringLiteral("Europe/Budapest"),
        QStringLiteral("Europe/Athens"),       QStringLiteral("Europe/Istanbul"),
        QStringLiteral("Africa/Johannesburg"), QStringLiteral("Asia/Dubai"),
        QStringLiteral("Asia/Kolkata"),        QStringLiteral("Asia/Bangkok"),
        QStringLiteral("Asia/Singapore"),      QStringLiteral("Asia/Hong_Kong"),
        QStringLiteral("Asia/Tokyo"),          QStringLiteral("Australia/Sydney"),
        QStringLiteral("Pacific/Auckland"),
    };
    return zones;
}

QStringList selectableTimeZones(const QList<QByteArray>& systemIds) {
    // The areas of tzdata's backward-compatible aliases, kept by the system
    // for old configurations.
    static const QStringList legacyAreas{QStringLiteral("Etc/"),     QStringLiteral("US/"),
                                         QStringLiteral("SystemV/"), QStringLiteral("Canada/"),
                                         QStringLiteral("Mexico/"),  QStringLiteral("Brazil/"),
                                         QStringLiteral("Chile/")};
    QStringList zones;
    for (const QByteArray& raw : systemIds) {
        const QString id = QString::fromUtf8(raw);
        if (!id.contains(u'/')) continue;
        if (std::any_of(legacyAreas.cbegin(), legacyAreas.cend(),
                        [&](const QString& area) { return id.startsWith(area); }))
            continue;
        zones.append(id);
    }
    return zones;
}

QStringList selectableTimeZones() { return selectableTimeZones(QTimeZone::availableTimeZoneIds()); }

}  // namespace stashwell::CalendarSettings
