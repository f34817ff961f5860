/*
 * Turns the fixed-width digits of iCalendar dates, times and UTC offsets into numbers, refusing
 * text of another length or out of range. The length decides the form first, and that check also
 * makes the later access to single characters valid. Nothing here applies a time zone: the utc
 * flag is only recorded for the caller.
 */
#include "platform/linux/ICalendarDateTime.h"

#include <QDate>

#include <algorithm>

namespace stashwell {
namespace {

constexpr std::int64_t kDay = 86400;

// Gives none when the range runs past the end or meets a character other than 0 to 9, so a sign or
// a space inside a field is refused.
std::optional<int> digits(const QByteArray& text, qsizetype from, qsizetype count) {
    int value = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        if (i >= text.size() || text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

}  // namespace

marrowdeck::ZoneRules::LocalTime ICalendarDateTime::local() const {
    return marrowdeck::daysFromCivil(date) * kDay + seconds;
}

std::optional<ICalendarDateTime> ICalendarDateTime::read(const QByteArray& raw) {
    const QByteArray value = raw.trimmed();
    ICalendarDateTime when;
    when.utc = value.size() == 16 && (value.endsWith('Z') || value.endsWith('z'));
    when.dateOnly = value.size() == 8;
    if (!when.dateOnly && value.size() != 15 && !when.utc) return std::nullopt;
    const std::optional<int> year = digits(value, 0, 4), month = digits(value, 4, 2),
                             day = digits(value, 6, 2);
    if (!year || !month || !day || !QDate::isValid(*year, *month, *day)) return std::nullopt;
    when.date = {*year, static_cast<unsigned>(*month), static_cast<unsigned>(*day)};
    if (when.dateOnly) return when;
    // The fields start after the separator at index 8: "20261215T093000" gives 9 * 3600 + 30 * 60
    // = 34200 seconds.
    const std::optional<int> hour = digits(value, 9, 2), minute = digits(value, 11, 2),
                             second = digits(value, 13, 2);
    // A leap second (60) is read as the second before it, as Qt reads it.
    if ((value[8] != 'T' && value[8] != 't') || !hour || !minute || !second || *hour > 23 || *minute > 59 ||
        *second > 60)
        return std::nullopt;
    when.seconds = *hour * 3600 + *minute * 60 + std::min(*second, 59);
    return when;
}

std::optional<std::int32_t> ICalendarDateTime::readUtcOffset(const QByteArray& raw) {
    const QByteArray value = raw.trimmed();
    if ((value.size() != 5 && value.size() != 7) || (value[0] != '+' && value[0] != '-')) return std::nullopt;
    const std::optional<int> hours = digits(value, 1, 2), minutes = digits(value, 3, 2);
    const std::optional<int> seconds = value.size() == 7 ? digits(value, 5, 2) : std::optional<int>(0);
    if (!hours || !minutes || !seconds || *hours > 24 || *minutes > 59 || *seconds > 59) return std::nullopt;
    // The sign applies to the sum, not to the hours alone: "-0530" gives -(18000 + 1800) = -19800.
    const std::int32_t offset = *hours * 3600 + *minutes * 60 + *seconds;
    return value[0] == '-' ? -offset : offset;
}

}  // namespace stashwell
