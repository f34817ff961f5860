#include "platform/linux/ICalendarZones.h"

#include <QTimeZone>

#include <algorithm>
#include <iterator>

#include <unicode/ucal.h>

#include "MarrowdeckCore/Common/SystemZones.h"
#include "platform/linux/ICalendarDateTime.h"
#include "platform/linux/ICalendarYearlyRule.h"
#include "platform/linux/RemindersLog.h"

namespace stashwell {
namespace {

using marrowdeck::ZoneRules;

const QByteArray* first(const std::vector<ICalendarZones::Property>& properties, const char* name) {
    for (const ICalendarZones::Property& property : properties)
        if (property.name == name) return &property.value;
    return nullptr;
}

std::shared_ptr<const ZoneRules> systemZone(const QByteArray& id) {
    return marrowdeck::SystemZones::shared().zone(std::string_view(id.constData(), std::size_t(id.size())));
}

// "Eastern Standard Time" to "America/New_York", by ICU's table of the
// zones Windows names.
std::shared_ptr<const ZoneRules> windowsZone(const QByteArray& tzid) {
    const QString name = QString::fromUtf8(tzid);
    UChar iana[128];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = ucal_getTimeZoneIDForWindowsID(reinterpret_cast<const UChar*>(name.utf16()),
                                                          static_cast<int32_t>(name.size()), nullptr, iana,
                                                          static_cast<int32_t>(std::size(iana)), &status);
    if (U_FAILURE(status) || length <= 0) return nullptr;
    return systemZone(QString::fromUtf16(reinterpret_cast<const char16_t*>(iana), length).toUtf8());
}

// "/mozilla.org/20070129_1/Europe/Berlin" or "/softwarestudio.org/Olson_
// 20011030_5/America/New_York": the longest tail that names a zone.
std::shared_ptr<const ZoneRules> prefixedZone(const QByteArray& tzid) {
    if (!tzid.startsWith('/')) return nullptr;
    for (qsizetype slash = tzid.indexOf('/'); slash >= 0; slash = tzid.indexOf('/', slash + 1)) {
        if (std::shared_ptr<const ZoneRules> zone = systemZone(tzid.mid(slash + 1))) return zone;
    }
    return nullptr;
}

}  // namespace

QByteArray ICalendarZones::parameter(const QByteArray& params, const QByteArray& name) {
    for (const QByteArray& part : params.split(';')) {
        const qsizetype equals = part.indexOf('=');
        if (equals < 0 || part.left(equals).trimmed().toUpper() != name) continue;
        QByteArray value = part.mid(equals + 1).trimmed();
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
            value = value.mid(1, value.size() - 2);
        return value;
    }
    return {};
}

ICalendarZones::ICalendarZones(const std::vector<Property>& lines) {
    Component* component = nullptr;
    Observance* observance = nullptr;
    int nested = 0;  // components inside an observance or the zone we do not read
    for (const Property& line : lines) {
        const QByteArray kind = line.value.trimmed().toUpper();
        if (line.name == "BEGIN") {
            if (!component && kind == "VTIMEZONE") {
                components_.emplace_back();
                component = &components_.back();
            } else if (component && !observance && nested == 0 &&
                       (kind == "STANDARD" || kind == "DAYLIGHT")) {
                component->observances.push_back(Observance{kind == "DAYLIGHT", {}});
                observance = &component->observances.back();
            } else if (component) {
                ++nested;
            }
        } else if (line.name == "END" && component) {
            if (nested > 0)
                --nested;
            else if (observance)
                observance = nullptr;
            else
                component = nullptr;
        } else if (component && nested == 0) {
            if (observance)
                observance->properties.push_back(line);
            else if (line.name == "TZID")
                component->tzid = line.value.trimmed();
        }
    }
}

std::shared_ptr<const ZoneRules> ICalendarZones::zone(const QByteArray& tzid, int untilYear) const {
    if (std::shared_ptr<const ZoneRules> zone = systemZone(tzid)) return zone;
    if (std::shared_ptr<const ZoneRules> zone = prefixedZone(tzid)) return zone;
    if (std::shared_ptr<const ZoneRules> zone = windowsZone(tzid)) return zone;

    const auto component = std::find_if(components_.begin(), components_.end(),
                                        [&](const Component& c) { return c.tzid == tzid; });
    if (component == components_.end()) return nullptr;
    struct Start {
        ZoneRules::Change change;
        std::int32_t offsetFrom;
        bool daylight;
    };
    std::vector<Start> starts;
    for (const Observance& observance : component->observances) {
        const QByteArray* dtstart = first(observance.properties, "DTSTART");
        const QByteArray* from = first(observance.properties, "TZOFFSETFROM");
        const QByteArray* to = first(observance.properties, "TZOFFSETTO");
        if (!dtstart || !from || !to) continue;
        const std::optional<ICalendarDateTime> readStart = ICalendarDateTime::read(*dtstart);
        const std::optional<std::int32_t> readFrom = ICalendarDateTime::readUtcOffset(*from);
        const std::optional<std::int32_t> readTo = ICalendarDateTime::readUtcOffset(*to);
        if (!readStart || readStart->utc || !readFrom || !readTo) continue;
        const ICalendarDateTime start = *readStart;
        const std::int32_t offsetFrom = *readFrom;
        const QByteArray* name = first(observance.properties, "TZNAME");
        const ZoneRules::Period period{*readTo, observance.daylight,
                                       name ? name->trimmed().toStdString() : std::string()};
        // The first start is kept even past `untilYear`: before it the zone
        // keeps the offset it starts from.
        std::vector<ZoneRules::LocalTime> locals{start.local()};
        for (const Property& property : observance.properties) {
            if (property.name == "RRULE") {
                if (const std::optional<ICalendarYearlyRule> rule =
                        ICalendarYearlyRule::read(property.value)) {
                    const std::vector<ZoneRules::LocalTime> more = rule->starts(start, offsetFrom, untilYear);
                    locals.insert(locals.end(), more.begin(), more.end());
                } else {
                    qCWarning(logReminderFiles,
                              "the time zone %s has a rule that does not read, so its observance from %s "
                              "starts only then: %s",
                              tzid.constData(), dtstart->trimmed().constData(), property.value.constData());
                }
            } else if (property.name == "RDATE" &&
                       parameter(property.params, "VALUE").toUpper() != "PERIOD") {
                for (const QByteArray& value : property.value.split(',')) {
                    const std::optional<ICalendarDateTime> date = ICalendarDateTime::read(value);
                    if (!date || date->date.year > untilYear) continue;
                    locals.push_back(date->utc ? date->local() + offsetFrom : date->local());
                }
            }
        }
        for (const ZoneRules::LocalTime local : locals)
            starts.push_back(Start{{local - offsetFrom, period}, offsetFrom, observance.daylight});
    }
    if (starts.empty()) return nullptr;
    const auto earliest = std::min_element(starts.begin(), starts.end(), [](const Start& a, const Start& b) {
        return a.change.at < b.change.at;
    });
    // Before its first observance a zone keeps the offset that observance
    // starts from.
    const ZoneRules::Period initial{earliest->offsetFrom, !earliest->daylight, {}};
    std::vector<ZoneRules::Change> changes;
    for (Start& start : starts) changes.push_back(std::move(start.change));
    return std::make_shared<const ZoneRules>(ZoneRules::fromChanges(initial, std::move(changes)));
}

std::optional<QDateTime> ICalendarZones::dateTime(const QByteArray& value, const QByteArray& tzid) const {
    const std::optional<ICalendarDateTime> when = ICalendarDateTime::read(value);
    if (!when) return std::nullopt;
    if (when->utc) return QDateTime::fromSecsSinceEpoch(when->local(), QTimeZone::utc()).toLocalTime();
    std::shared_ptr<const ZoneRules> rules;
    if (!tzid.isEmpty() && !when->dateOnly) rules = zone(tzid, when->date.year + 1);
    // Floating time, and a zone nothing resolves: the system's own zone.
    if (!rules) {
        const QByteArray local = QTimeZone::systemTimeZoneId();
        rules = marrowdeck::SystemZones::shared().local(
            std::string_view(local.constData(), std::size_t(local.size())));
    }
    if (!rules) {
        const QDate date(when->date.year, static_cast<int>(when->date.month),
                         static_cast<int>(when->date.day));
        return QDateTime(date, QTime(0, 0).addSecs(when->seconds));
    }
    return QDateTime::fromSecsSinceEpoch(rules->toInstant(when->local(), ZoneRules::Gap::offsetBefore));
}

}  // namespace stashwell
