#include "platform/linux/ICalendarZones.h"

#include <QTimeZone>

#include <algorithm>
#include <iterator>

#include <unicode/ucal.h>

#include "MarrowdeckCore/Common/SystemZones.h"

namespace stashwell {
namespace {

using marrowdeck::ZoneRules;

constexpr std::int64_t kDay = 86400;

struct LocalDateTime {
    marrowdeck::CivilDate date;
    int seconds = 0;  // into the day
    bool utc = false;
    bool dateOnly = false;

    ZoneRules::LocalTime local() const { return marrowdeck::daysFromCivil(date) * kDay + seconds; }
};

std::optional<int> digits(const QByteArray& text, qsizetype from, qsizetype count) {
    int value = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        if (i >= text.size() || text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

// "20261215", "20261215T093000" or "20261215T093000Z".
std::optional<LocalDateTime> readDateTime(const QByteArray& raw) {
    const QByteArray value = raw.trimmed();
    LocalDateTime when;
    when.utc = value.size() == 16 && (value.endsWith('Z') || value.endsWith('z'));
    when.dateOnly = value.size() == 8;
    if (!when.dateOnly && value.size() != 15 && !when.utc) return std::nullopt;
    const std::optional<int> year = digits(value, 0, 4), month = digits(value, 4, 2),
                             day = digits(value, 6, 2);
    if (!year || !month || !day || !QDate::isValid(*year, *month, *day)) return std::nullopt;
    when.date = {*year, static_cast<unsigned>(*month), static_cast<unsigned>(*day)};
    if (when.dateOnly) return when;
    const std::optional<int> hour = digits(value, 9, 2), minute = digits(value, 11, 2),
                             second = digits(value, 13, 2);
    // A leap second (60) is read as the second before it, as Qt reads it.
    if ((value[8] != 'T' && value[8] != 't') || !hour || !minute || !second || *hour > 23 || *minute > 59 ||
        *second > 60)
        return std::nullopt;
    when.seconds = *hour * 3600 + *minute * 60 + std::min(*second, 59);
    return when;
}

// "+0100", "-0500", "+053000": seconds east of UTC.
std::optional<std::int32_t> readUtcOffset(const QByteArray& raw) {
    const QByteArray value = raw.trimmed();
    if ((value.size() != 5 && value.size() != 7) || (value[0] != '+' && value[0] != '-')) return std::nullopt;
    const std::optional<int> hours = digits(value, 1, 2), minutes = digits(value, 3, 2);
    const std::optional<int> seconds = value.size() == 7 ? digits(value, 5, 2) : std::optional<int>(0);
    if (!hours || !minutes || !seconds || *hours > 24 || *minutes > 59 || *seconds > 59) return std::nullopt;
    const std::int32_t offset = *hours * 3600 + *minutes * 60 + *seconds;
    return value[0] == '-' ? -offset : offset;
}

const QByteArray* first(const std::vector<ICalendarZones::Property>& properties, const char* name) {
    for (const ICalendarZones::Property& property : properties)
        if (property.name == name) return &property.value;
    return nullptr;
}

// A yearly recurrence as time-zone observances write them: "FREQ=YEARLY;
// BYMONTH=3;BYDAY=2SU", "…;BYDAY=SU;BYMONTHDAY=8,9,10,11,12,13,14", with
// UNTIL, COUNT or INTERVAL. Other rules are not read (the observance then
// starts at its DTSTART alone).
class YearlyRule {
public:
    static std::optional<YearlyRule> read(const QByteArray& text) {
        YearlyRule rule;
        bool yearly = false;
        for (const QByteArray& part : text.trimmed().split(';')) {
            const qsizetype equals = part.indexOf('=');
            if (equals < 0) return std::nullopt;
            const QByteArray key = part.left(equals).trimmed().toUpper();
            const QByteArray value = part.mid(equals + 1).trimmed().toUpper();
            bool ok = true;
            if (key == "FREQ") {
                yearly = value == "YEARLY";
            } else if (key == "INTERVAL") {
                rule.interval_ = value.toInt(&ok);
                ok = ok && rule.interval_ >= 1;
            } else if (key == "COUNT") {
                rule.count_ = value.toInt(&ok);
                ok = ok && *rule.count_ >= 1;
            } else if (key == "UNTIL") {
                rule.until_ = readDateTime(value);
                ok = rule.until_.has_value();
            } else if (key == "BYMONTH") {
                for (const QByteArray& month : value.split(',')) {
                    const int number = month.toInt(&ok);
                    if (!ok || number < 1 || number > 12) return std::nullopt;
                    rule.months_.push_back(static_cast<unsigned>(number));
                }
            } else if (key == "BYMONTHDAY") {
                for (const QByteArray& day : value.split(',')) {
                    const int number = day.toInt(&ok);
                    if (!ok || number == 0 || number < -31 || number > 31) return std::nullopt;
                    rule.monthDays_.push_back(number);
                }
            } else if (key == "BYDAY") {
                for (const QByteArray& day : value.split(',')) {
                    const std::optional<WeekDay> weekDay = readWeekDay(day);
                    if (!weekDay) return std::nullopt;
                    rule.weekDays_.push_back(*weekDay);
                }
            } else if (key != "WKST") {
                return std::nullopt;
            }
            if (!ok) return std::nullopt;
        }
        if (!yearly) return std::nullopt;
        // An ordinal weekday counts within a month here.
        const bool ordinal = std::any_of(rule.weekDays_.begin(), rule.weekDays_.end(),
                                         [](const WeekDay& day) { return day.ordinal != 0; });
        if (ordinal && rule.months_.empty()) return std::nullopt;
        return rule;
    }

    // The starts (local times) from `start` up to the end of `untilYear`;
    // `offsetFrom` is the offset in force before each, for a UTC UNTIL.
    std::vector<ZoneRules::LocalTime> starts(const LocalDateTime& start, std::int32_t offsetFrom,
                                             int untilYear) const {
        std::vector<ZoneRules::LocalTime> result;
        const ZoneRules::LocalTime first = start.local();
        std::int64_t year = start.date.year;
        // Without a count only the last years matter.
        if (!count_ && untilYear - 2 > year) year += ((untilYear - 2 - year) / interval_) * interval_;
        int counted = 0;
        for (; year <= untilYear; year += interval_) {
            std::vector<unsigned> months = months_;
            if (months.empty()) months.push_back(start.date.month);
            std::sort(months.begin(), months.end());
            for (const unsigned month : months) {
                for (const unsigned day : daysIn(static_cast<std::int32_t>(year), month, start.date.day)) {
                    const ZoneRules::LocalTime local =
                        marrowdeck::daysFromCivil({static_cast<std::int32_t>(year), month, day}) * kDay +
                        start.seconds;
                    if (local < first) continue;
                    if (until_ && past(local, offsetFrom)) return result;
                    if (count_ && ++counted > *count_) return result;
                    result.push_back(local);
                }
            }
        }
        return result;
    }

private:
    struct WeekDay {
        int ordinal = 0;  // 0: every such day of the month
        unsigned weekday = 0;
    };

    static std::optional<WeekDay> readWeekDay(const QByteArray& text) {
        static const char* names[] = {"SU", "MO", "TU", "WE", "TH", "FR", "SA"};
        if (text.size() < 2) return std::nullopt;
        const QByteArray name = text.right(2);
        const auto found = std::find_if(std::begin(names), std::end(names),
                                        [&](const char* candidate) { return name == candidate; });
        if (found == std::end(names)) return std::nullopt;
        WeekDay day{0, static_cast<unsigned>(found - std::begin(names))};
        if (text.size() > 2) {
            bool ok = false;
            day.ordinal = text.left(text.size() - 2).toInt(&ok);
            if (!ok || day.ordinal == 0 || day.ordinal < -5 || day.ordinal > 5) return std::nullopt;
        }
        return day;
    }

    bool past(ZoneRules::LocalTime local, std::int32_t offsetFrom) const {
        if (until_->dateOnly) return local >= until_->local() + kDay;
        return until_->utc ? local - offsetFrom > until_->local() : local > until_->local();
    }

    std::vector<unsigned> daysIn(std::int32_t year, unsigned month, unsigned startDay) const {
        const unsigned length = marrowdeck::daysInMonth(year, month);
        const std::int64_t firstDay = marrowdeck::daysFromCivil({year, month, 1});
        std::vector<unsigned> days;
        for (unsigned day = 1; day <= length; ++day) {
            const unsigned weekday = marrowdeck::weekdayOfDays(firstDay + day - 1);
            const bool weekdayMatches =
                weekDays_.empty() || std::any_of(weekDays_.begin(), weekDays_.end(), [&](const WeekDay& w) {
                    if (w.weekday != weekday) return false;
                    if (w.ordinal > 0) return (day - 1) / 7 + 1 == static_cast<unsigned>(w.ordinal);
                    if (w.ordinal < 0) return (length - day) / 7 + 1 == static_cast<unsigned>(-w.ordinal);
                    return true;
                });
            const bool monthDayMatches =
                monthDays_.empty()
                    ? (!weekDays_.empty() || day == startDay)
                    : std::any_of(monthDays_.begin(), monthDays_.end(), [&](int wanted) {
                          return wanted > 0 ? static_cast<unsigned>(wanted) == day
                                            : static_cast<int>(length) + wanted + 1 == static_cast<int>(day);
                      });
            if (weekdayMatches && monthDayMatches) days.push_back(day);
        }
        return days;
    }

    int interval_ = 1;
    std::optional<int> count_;
    std::optional<LocalDateTime> until_;
    std::vector<unsigned> months_;
    std::vector<int> monthDays_;
    std::vector<WeekDay> weekDays_;
};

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
        const std::optional<LocalDateTime> readStart = readDateTime(*dtstart);
        const std::optional<std::int32_t> readFrom = readUtcOffset(*from);
        const std::optional<std::int32_t> readTo = readUtcOffset(*to);
        if (!readStart || readStart->utc || !readFrom || !readTo) continue;
        const LocalDateTime start = *readStart;
        const std::int32_t offsetFrom = *readFrom;
        const QByteArray* name = first(observance.properties, "TZNAME");
        const ZoneRules::Period period{*readTo, observance.daylight,
                                       name ? name->trimmed().toStdString() : std::string()};
        std::vector<ZoneRules::LocalTime> locals;
        if (start.date.year <= untilYear) locals.push_back(start.local());
        for (const Property& property : observance.properties) {
            if (property.name == "RRULE") {
                if (const std::optional<YearlyRule> rule = YearlyRule::read(property.value)) {
                    const std::vector<ZoneRules::LocalTime> more = rule->starts(start, offsetFrom, untilYear);
                    locals.insert(locals.end(), more.begin(), more.end());
                }
            } else if (property.name == "RDATE" &&
                       parameter(property.params, "VALUE").toUpper() != "PERIOD") {
                for (const QByteArray& value : property.value.split(',')) {
                    const std::optional<LocalDateTime> date = readDateTime(value);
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
    const std::optional<LocalDateTime> when = readDateTime(value);
    if (!when) return std::nullopt;
    if (when->utc) return QDateTime::fromSecsSinceEpoch(when->local(), QTimeZone::utc()).toLocalTime();
    std::shared_ptr<const ZoneRules> rules;
    if (!tzid.isEmpty() && !when->dateOnly) rules = zone(tzid, when->date.year + 1);
    // Floating time, and a zone nothing resolves: the system's own zone.
    if (!rules) rules = systemZone(QTimeZone::systemTimeZoneId());
    if (!rules) {
        const QDate date(when->date.year, static_cast<int>(when->date.month),
                         static_cast<int>(when->date.day));
        return QDateTime(date, QTime(0, 0).addSecs(when->seconds));
    }
    return QDateTime::fromSecsSinceEpoch(rules->toInstant(when->local(), ZoneRules::Gap::offsetBefore));
}

}  // namespace stashwell
