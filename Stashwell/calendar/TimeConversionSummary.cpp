#include "calendar/TimeConversionSummary.h"

#include <QDateTime>
#include <QTimeZone>

namespace stashwell {

QString timeConversionSummary(const QStringList& zones, const marrowdeck::TimeConversion& conversion) {
    const qint64 milliseconds =
        std::chrono::duration_cast<std::chrono::milliseconds>(conversion.date.time_since_epoch()).count();
    QStringList parts;
    for (const QString& zone : zones) {
        const QTimeZone timeZone(zone.toUtf8());
        if (!timeZone.isValid()) continue;
        const QDateTime local = QDateTime::fromMSecsSinceEpoch(milliseconds, timeZone);
        const QString city = zone.section(u'/', -1).replace(u'_', u' ');
        parts.append(local.toString(QStringLiteral("h:mm AP")) + u' ' + city);
    }
    return parts.join(QStringLiteral(" · "));
}

}  // namespace stashwell
