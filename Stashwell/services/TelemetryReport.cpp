/*
 * Turns a finished report into the JSON body of its request. The two helpers make flat objects
 * from hashes, and apps nests them one level deeper: kind, then application, then uses.
 */
#include "services/TelemetryReport.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

namespace stashwell {

namespace {
// A QHash has no fixed order, but QJsonObject sorts its members by key, so equal reports give
// equal bytes.
QJsonObject integers(const QHash<QString, qint64>& values) {
    QJsonObject object;
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) object.insert(it.key(), it.value());
    return object;
}

QJsonObject texts(const QHash<QString, QString>& values) {
    QJsonObject object;
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) object.insert(it.key(), it.value());
    return object;
}
}  // namespace

QByteArray reportJson(const TelemetryReport& report) {
    QJsonObject apps;
    for (auto kind = report.usage.apps.constBegin(); kind != report.usage.apps.constEnd(); ++kind)
        apps.insert(kind.key(), integers(kind.value()));
    // The seconds are summed as a double and rounded once, here: 12.5 goes out as 13. Empty hashes
    // still go out, as empty objects, so the set of members is the same in each report.
    const QJsonObject document{
        {QStringLiteral("installId"), report.installId},
        {QStringLiteral("event"), report.event},
        {QStringLiteral("version"), report.version},
        {QStringLiteral("build"), report.build},
        {QStringLiteral("os"), report.os},
        {QStringLiteral("developer"), report.developer},
        {QStringLiteral("counts"), integers(report.usage.counts)},
        {QStringLiteral("secondsSaved"), qint64(std::llround(report.usage.secondsSaved))},
        {QStringLiteral("lifetime"), integers(report.lifetime)},
        {QStringLiteral("apps"), apps},
        {QStringLiteral("appNames"), texts(report.appNames)},
        {QStringLiteral("country"), report.country},
        {QStringLiteral("timeZone"), report.timeZone},
        {QStringLiteral("extra"), texts(report.extra)},
    };
    return QJsonDocument(document).toJson(QJsonDocument::Compact);
}

}  // namespace stashwell
