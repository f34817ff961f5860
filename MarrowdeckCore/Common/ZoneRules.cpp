/*
 * Builds one kind of zone value from a TZif file, a POSIX TZ string or a list of changes, then
 * answers what is in force at an instant, when that next changes and which instant a wall-clock
 * time names. The builders fill the same members: periods, transitions that index them, and an
 * optional yearly rule, held const and shared by copies of the zone. Lookups rest on periodAt,
 * which reads the transitions before the last of them and the rule from there on; nextChange
 * compares its results on both sides of a change, and toInstant walks the changes through
 * nextChange. The civil-date functions place the rule's days in a given year.
 */
#include "MarrowdeckCore/Common/ZoneRules.h"

#include <algorithm>
#include <iterator>
#include <limits>

namespace marrowdeck {

// Civil dates: the days-from-civil algorithms of the proleptic Gregorian
// calendar (eras of 400 years).
std::int64_t daysFromCivil(CivilDate date) {
    // Years are counted from 1 March, so that a leap day falls at the end of its year and shifts
    // no later month. January and February therefore belong to the year before: 1970-01-01 has y =
    // 1969.
    const std::int64_t y = static_cast<std::int64_t>(date.year) - (date.month <= 2 ? 1 : 0);
    // Division rounds toward zero, so a negative year is moved down first: y = -1 gives era -1,
    // not 0, and yearOfEra stays within 0 to 399.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yearOfEra = y - era * 400;
    const std::int64_t month = date.month;
    // With March as month 0, (153 * m + 2) / 5 gives the days before month m without a table: 31
    // for April, 61 for May, 306 for January.
    const std::int64_t dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + date.day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // An era has 146097 days, and 719468 is the count from 0000-03-01 to 1970-01-01. For
    // 1970-01-01 the era is 4 and dayOfEra 135080, so 584388 + 135080 - 719468 = 0.
    return era * 146097 + dayOfEra - 719468;
}

CivilDate civilFromDays(std::int64_t days) {
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const std::int64_t dayOfEra = days - era * 146097;
    // Takes out the leap days passed so far, so that what is left divides by 365. The last term
    // matters only on the era's final day, 29 February: 146096 - 100 + 4 - 1 = 145999, which gives
    // year 399 where 400 would be out of range.
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Inverse of the month formula in daysFromCivil: day 306 of the March year gives 1532 / 153 =
    // 10, which is January, and the next line then finds day 1.
    const std::int64_t shifted = (5 * dayOfYear + 2) / 153;
    const auto day = static_cast<unsigned>(dayOfYear - (153 * shifted + 2) / 5 + 1);
    const auto month = static_cast<unsigned>(shifted < 10 ? shifted + 3 : shifted - 9);
    return CivilDate{static_cast<std::int32_t>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0)), month, day};
}

unsigned weekdayOfDays(std::int64_t days) {
    // 1970-01-01 was a Thursday.
    return static_cast<unsigned>(((days % 7) + 11) % 7);
}

bool isLeapYear(std::int32_t year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

unsigned daysInMonth(std::int32_t year, unsigned month) {
    static constexpr unsigned lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && isLeapYear(year)) return 29;
    // A month outside 1 to 12 gives 30 instead of reading past the table.
    return month >= 1 && month <= 12 ? lengths[month - 1] : 30;
}

namespace {

constexpr std::int64_t kDay = 86400;

std::int64_t floorDiv(std::int64_t value, std::int64_t by) {
    // Rounds down where plain division rounds toward zero: the second before 1970 (-1) belongs to
    // day -1, and so to 1969, not to day 0.
    return value / by - ((value % by != 0 && (value < 0) != (by < 0)) ? 1 : 0);
}

// The year in UTC. Local time may already be in a neighbouring year, which changesAround allows
// for by looking at several years.
std::int32_t yearOf(ZoneRules::Instant at) { return civilFromDays(floorDiv(at, kDay)).year; }

// A cursor over the text of a POSIX TZ string.
class TzText {
public:
    explicit TzText(std::string_view text) : text_(text) {}

    bool atEnd() const { return pos_ == text_.size(); }
    bool peek(char c) const { return pos_ < text_.size() && text_[pos_] == c; }
    bool take(char c) {
        if (!peek(c)) return false;
        ++pos_;
        return true;
    }
    // Tells, after the daylight name, whether an explicit offset follows or the default of one
    // hour applies.
    bool peekDigitOrSign() const {
        return pos_ < text_.size() &&
               ((text_[pos_] >= '0' && text_[pos_] <= '9') || text_[pos_] == '+' || text_[pos_] == '-');
    }

    // "EST" (three letters or more) or "<+0530>" (letters, digits and
    // signs between angle brackets, shown without them).
    std::optional<std::string> name() {
        std::size_t start = pos_;
        if (take('<')) {
            start = pos_;
            while (pos_ < text_.size() && isQuotedNameChar(text_[pos_])) ++pos_;
            // The end is noted before the closing bracket is taken, so the bracket stays out of
            // the name. After a failure the cursor stays where it stopped, so a caller must give
            // up on the whole string, as fromPosixTz does.
            const std::size_t end = pos_;
            if (!take('>') || end - start < 3) return std::nullopt;
            return std::string(text_.substr(start, end - start));
        }
        while (pos_ < text_.size() && isLetter(text_[pos_])) ++pos_;
        if (pos_ - start < 3) return std::nullopt;
        return std::string(text_.substr(start, pos_ - start));
    }

    // Stops after `maxDigits` digits and leaves further ones unread, to fail the caller's next
    // test: in "M3.12.0" the week reads as 1, and the '.' expected next is a 2. The callers ask
    // for at most three digits, so the value cannot overflow.
    std::optional<int> number(int maxDigits) {
        int value = 0;
        int digits = 0;
        while (digits < maxDigits && pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') {
            value = value * 10 + (text_[pos_++] - '0');
            ++digits;
        }
        if (digits == 0) return std::nullopt;
        return value;
    }

    // [+-]hh[:mm[:ss]] in seconds, the hours at most `maxHours`.
    std::optional<std::int32_t> duration(int maxHours) {
        // The sign is kept apart and applied to the whole sum at the end, so that minutes count in
        // the same direction as the hours: "-3:30" is -(10800 + 1800) = -12600. It also keeps the
        // sign of "-0:30", which a negated hour of 0 would lose.
        const bool negative = take('-');
        if (!negative) take('+');
        const std::optional<int> hours = number(3);
        if (!hours || *hours > maxHours) return std::nullopt;
        std::int32_t seconds = *hours * 3600;
        if (take(':')) {
            const std::optional<int> minutes = number(2);
            if (!minutes || *minutes > 59) return std::nullopt;
            seconds += *minutes * 60;
            if (take(':')) {
                const std::optional<int> secs = number(2);
                if (!secs || *secs > 59) return std::nullopt;
                seconds += *secs;
            }
        }
        return negative ? -seconds : seconds;
    }

private:
    static bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
    static bool isQuotedNameChar(char c) {
        return isLetter(c) || (c >= '0' && c <= '9') || c == '+' || c == '-';
    }

    // A view, not a copy: the source text must outlive the cursor. The names it returns are
    // strings of their own.
    std::string_view text_;
    std::size_t pos_ = 0;
};

}  // namespace

// The yearly rule of a POSIX TZ string: standard time, and daylight time
// between two days of each year.
struct ZoneRules::PosixRule {
    struct Day {
        // Decides which fields count: `number` for the first two kinds, `month`, `week` and
        // `weekday` for the third. `time` applies to all three.
        enum class Kind { julianNoLeap, zeroBased, monthWeekDay } kind = Kind::monthWeekDay;
        int number = 0;  // Jn or n
        unsigned month = 0, week = 0, weekday = 0;
        // Seconds after the day's midnight, local time (may be negative or
        // past a day in the extended form).
        std::int32_t time = 7200;

        std::int64_t dayIn(std::int32_t year) const {
            switch (kind) {
                case Kind::julianNoLeap: {
                    // Day 60 is 1 March in every year, so from there on a leap year needs one day
                    // more; 29 February itself cannot be named in this form. In 2024, J59 is 28
                    // February and J60 is 1 March.
                    const std::int64_t day = number - 1 + (isLeapYear(year) && number >= 60 ? 1 : 0);
                    return daysFromCivil({year, 1, 1}) + day;
                }
                case Kind::zeroBased:
                    return daysFromCivil({year, 1, 1}) + number;
                case Kind::monthWeekDay: {
                    const std::int64_t first = daysFromCivil({year, month, 1});
                    // Finds the month's first such weekday, then adds whole weeks. For M3.2.0 in
                    // 2024, 1 March is a Friday (5), so (0 + 7 - 5) % 7 = 2 leads to 3 March and
                    // one week more to 10 March. Week 5 means the last one: M10.5.0 in 2024 first
                    // reaches 3 November, and the loop below takes it back to 27 October.
                    std::int64_t day = first + (weekday + 7 - weekdayOfDays(first)) % 7 +
                                       static_cast<std::int64_t>(week - 1) * 7;
                    while (day >= first + daysInMonth(year, month)) day -= 7;
                    return day;
                }
            }
            return 0;
        }
    };

    Period standard;
    std::optional<Period> daylight;
    // Read only when `daylight` is set.
    Day start, end;

    // The changes of one year, in order of time.
    void changesIn(std::int32_t year, std::vector<Change>& out) const {
        if (!daylight) return;
        // Each day's time is read on the clock in force just before the change, so daylight begins
        // by the standard offset and ends by the daylight one. For EST5EDT with both at 02:00,
        // that is 07:00 UTC and 06:00 UTC.
        const Change begins{start.dayIn(year) * kDay + start.time - standard.offset, *daylight};
        const Change ends{end.dayIn(year) * kDay + end.time - daylight->offset, standard};
        // South of the equator daylight time ends early in the year and begins late in it, so the
        // end comes first.
        if (ends.at < begins.at) {
            out.push_back(ends);
            out.push_back(begins);
        } else {
            out.push_back(begins);
            out.push_back(ends);
        }
    }

    static std::optional<Day> readDay(TzText& text) {
        Day day;
        if (text.take('J')) {
            day.kind = Day::Kind::julianNoLeap;
            const std::optional<int> n = text.number(3);
            if (!n || *n < 1 || *n > 365) return std::nullopt;
            day.number = *n;
        } else if (text.take('M')) {
            const std::optional<int> month = text.number(2);
            if (!month || *month < 1 || *month > 12 || !text.take('.')) return std::nullopt;
            const std::optional<int> week = text.number(1);
            if (!week || *week < 1 || *week > 5 || !text.take('.')) return std::nullopt;
            const std::optional<int> weekday = text.number(1);
            if (!weekday || *weekday > 6) return std::nullopt;
            day.month = static_cast<unsigned>(*month);
            day.week = static_cast<unsigned>(*week);
            day.weekday = static_cast<unsigned>(*weekday);
        } else {
            day.kind = Day::Kind::zeroBased;
            const std::optional<int> n = text.number(3);
            if (!n || *n > 365) return std::nullopt;
            day.number = *n;
        }
        // Without a time the default of 02:00 stands. A time may leave the named day: "/-1" is
        // 23:00 of the day before, and 167 hours are one short of a full week.
        if (text.take('/')) {
            const std::optional<std::int32_t> time = text.duration(167);
            if (!time) return std::nullopt;
            day.time = *time;
        }
        return day;
    }
};

std::optional<ZoneRules> ZoneRules::fromPosixTz(std::string_view source) {
    TzText text(source);
    PosixRule rule;
    const std::optional<std::string> standardName = text.name();
    // The offset is read only once the name has been, so a single test below covers a failure of
    // either.
    const std::optional<std::int32_t> standardOffset = standardName ? text.duration(24) : std::nullopt;
    if (!standardOffset) return std::nullopt;
    // POSIX counts hours west of Greenwich; zones count seconds east.
    rule.standard = Period{-*standardOffset, false, *standardName};
    if (!text.atEnd()) {
        const std::optional<std::string> daylightName = text.name();
        if (!daylightName) return std::nullopt;
        // "EST5EDT" names no daylight offset: -18000 + 3600 = -14400, four hours west.
        std::int32_t daylightOffset = rule.standard.offset + 3600;
        if (text.peekDigitOrSign()) {
            const std::optional<std::int32_t> offset = text.duration(24);
            if (!offset) return std::nullopt;
            daylightOffset = -*offset;
        }
        rule.daylight = Period{daylightOffset, true, *daylightName};
        if (text.take(',')) {
            const std::optional<PosixRule::Day> start = PosixRule::readDay(text);
            const std::optional<PosixRule::Day> end =
                start && text.take(',') ? PosixRule::readDay(text) : std::nullopt;
            // A start day that fails leaves `end` empty too, so this also guards the use of
            // `start`.
            if (!end) return std::nullopt;
            rule.start = *start;
            rule.end = *end;
        } else {
            // No rule given: the United States' since 2007, as most
            // implementations assume.
            rule.start = PosixRule::Day{PosixRule::Day::Kind::monthWeekDay, 0, 3, 2, 0, 7200};
            rule.end = PosixRule::Day{PosixRule::Day::Kind::monthWeekDay, 0, 11, 1, 0, 7200};
        }
    }
    // Text left over after a readable beginning makes the whole string invalid.
    if (!text.atEnd()) return std::nullopt;
    ZoneRules zone;
    // Must come before the next line, which moves `rule` away. With no transitions listed,
    // periodAt uses the rule for every instant.
    zone.periods_.push_back(rule.standard);
    zone.rule_ = std::make_shared<const PosixRule>(std::move(rule));
    return zone;
}

namespace {

class ByteReader {
public:
    explicit ByteReader(std::string_view bytes) : bytes_(bytes) {}
    // Must be asked before reading or skipping, since those do not check. Subtracting, instead of
    // adding `count` to the position, cannot overflow as long as the position stays within the
    // bytes.
    bool has(std::size_t count) const { return bytes_.size() - pos_ >= count; }
    std::size_t position() const { return pos_; }
    void skip(std::size_t count) { pos_ += count; }
    std::string_view view(std::size_t count) const { return bytes_.substr(pos_, count); }
    std::string_view rest() const { return bytes_.substr(pos_); }

    std::uint64_t unsignedBigEndian(std::size_t width) {
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < width; ++i)
            value = (value << 8) | static_cast<unsigned char>(bytes_[pos_ + i]);
        pos_ += width;
        return value;
    }
    std::int64_t signedBigEndian(std::size_t width) {
        const std::uint64_t value = unsignedBigEndian(width);
        // Eight bytes already fill the type, and the subtraction below could overflow for them.
        if (width == 8) return static_cast<std::int64_t>(value);
        const std::uint64_t sign = std::uint64_t{1} << (width * 8 - 1);
        // Flipping the sign bit and taking its value away extends the sign: 0xFFFFB9B0 becomes
        // 2147465648 - 2147483648 = -18000.
        return static_cast<std::int64_t>(value ^ sign) - static_cast<std::int64_t>(sign);
    }

private:
    std::string_view bytes_;
    std::size_t pos_ = 0;
};

struct TzifHeader {
    char version = 0;
    std::uint64_t isutcnt = 0, isstdcnt = 0, leapcnt = 0, timecnt = 0, typecnt = 0, charcnt = 0;

    // Bytes of the data block after a header, in terms of its time width: a time and a one-byte
    // index per transition, six bytes per type, and a time with a four-byte correction per leap
    // second. The counts are 32-bit values, so the 64-bit sum cannot overflow.
    std::uint64_t dataSize(std::uint64_t timeSize) const {
        return timecnt * timeSize + timecnt + typecnt * 6 + charcnt + leapcnt * (timeSize + 4) + isstdcnt +
               isutcnt;
    }
};

std::optional<TzifHeader> readHeader(ByteReader& reader) {
    if (!reader.has(44) || reader.view(4) != "TZif") return std::nullopt;
    reader.skip(4);
    TzifHeader header;
    header.version = reader.view(1).front();
    // Passes the version byte and the 15 reserved bytes after it; the six counts then complete the
    // 44 bytes checked above.
    reader.skip(16);
    header.isutcnt = reader.unsignedBigEndian(4);
    header.isstdcnt = reader.unsignedBigEndian(4);
    header.leapcnt = reader.unsignedBigEndian(4);
    header.timecnt = reader.unsignedBigEndian(4);
    header.typecnt = reader.unsignedBigEndian(4);
    header.charcnt = reader.unsignedBigEndian(4);
    // At least one type is required because periodAt falls back on the first period, and at most
    // 256 because a transition names its type in one byte.
    if (header.typecnt == 0 || header.typecnt > 256 || header.charcnt == 0 ||
        (header.isutcnt != 0 && header.isutcnt != header.typecnt) ||
        (header.isstdcnt != 0 && header.isstdcnt != header.typecnt))
        return std::nullopt;
    return header;
}

}  // namespace

std::optional<ZoneRules> ZoneRules::fromTzif(std::string_view bytes, LeapSeconds leapSeconds) {
    ByteReader reader(bytes);
    std::optional<TzifHeader> header = readHeader(reader);
    if (!header) return std::nullopt;
    std::size_t timeSize = 4;
    if (header->version != '\0') {
        // Version 2 and later repeat the data with 64-bit times and add the
        // rule for the time after it; the first block is skipped.
        const std::uint64_t firstBlock = header->dataSize(4);
        if (!reader.has(firstBlock)) return std::nullopt;
        reader.skip(firstBlock);
        header = readHeader(reader);
        if (!header) return std::nullopt;
        timeSize = 8;
    }
    // This one length check covers every read of the block below. It also comes before the vectors
    // are sized, so that a count larger than the data can hold allocates nothing.
    if ((header->leapcnt != 0 && leapSeconds == LeapSeconds::refused) ||
        !reader.has(header->dataSize(timeSize)))
        return std::nullopt;

    ZoneRules zone;
    std::vector<Instant> times(header->timecnt);
    for (Instant& time : times) time = reader.signedBigEndian(timeSize);
    std::vector<std::size_t> indices(header->timecnt);
    for (std::size_t& index : indices) {
        index = reader.unsignedBigEndian(1);
        // periodAt uses the index without a check. It stays valid because the types become periods
        // in the same order further down.
        if (index >= header->typecnt) return std::nullopt;
    }
    struct RawType {
        std::int64_t offset;
        bool daylight;
        std::size_t designation;
    };
    std::vector<RawType> types(header->typecnt);
    for (RawType& type : types) {
        type.offset = reader.signedBigEndian(4);
        const std::uint64_t isdst = reader.unsignedBigEndian(1);
        type.designation = reader.unsignedBigEndian(1);
        // The limit of 26 hours keeps offsets within the three days that toInstant searches on
        // either side, and makes the later narrowing to 32 bits lossless.
        if (isdst > 1 || type.designation >= header->charcnt || type.offset < -26 * 3600 ||
            type.offset > 26 * 3600)
            return std::nullopt;
        type.daylight = isdst == 1;
    }
    const std::string_view designations = reader.view(header->charcnt);
    reader.skip(header->charcnt);
    // A zone that counts leap seconds lists its times with the leap seconds
    // so far added; on the system clock each goes back by the correction
    // then in force.
    std::vector<std::pair<Instant, std::int64_t>> leaps(header->leapcnt);
    for (auto& [at, correction] : leaps) {
        at = reader.signedBigEndian(timeSize);
        correction = reader.signedBigEndian(4);
    }
    auto correctionAt = [&](Instant at) -> std::int64_t {
        // The last leap second listed at or before `at` gives the correction; before the first it
        // is 0. The search relies on the leap seconds being listed in order of time.
        const auto after = std::upper_bound(leaps.begin(), leaps.end(), at,
                                            [](Instant t, const auto& leap) { return t < leap.first; });
        return after == leaps.begin() ? 0 : std::prev(after)->second;
    };
    // The time is looked up as listed, on the same count as the leap seconds' own times, and only
    // then reduced.
    for (Instant& time : times) time -= correctionAt(time);
    // These indicator bytes are not used, but must be passed for the reader to stand at the
    // footer.
    reader.skip(header->isstdcnt + header->isutcnt);
    for (const RawType& type : types) {
        // Designations lie in one block, each ended by a NUL, and a type points to where its own
        // begins: in "LMT\0EST\0", 4 gives "EST".
        std::string_view name = designations.substr(type.designation);
        name = name.substr(0, name.find('\0'));
        zone.periods_.push_back(
            Period{static_cast<std::int32_t>(type.offset), type.daylight, std::string(name)});
    }
    for (std::size_t i = 0; i < times.size(); ++i) {
        // The binary searches in periodAt and nextChange need rising times. The test runs on the
        // corrected times, and two equal ones refuse the file.
        if (i > 0 && times[i] <= times[i - 1]) return std::nullopt;
        zone.transitions_.push_back(Transition{times[i], indices[i]});
    }
    // Only the 64-bit form has a footer, a TZ string between two line breaks. Just its rule is
    // taken over; the periods and transitions remain those of the file.
    if (timeSize == 8 && reader.has(1) && reader.view(1) == "\n") {
        const std::string_view footer = reader.rest().substr(1);
        const std::size_t end = footer.find('\n');
        if (end != std::string_view::npos && end > 0) {
            // A rule that does not read leaves the last listed period in
            // force, as without one.
            if (std::optional<ZoneRules> rule = fromPosixTz(footer.substr(0, end))) zone.rule_ = rule->rule_;
        }
    }
    return zone;
}

ZoneRules ZoneRules::fromChanges(Period initial, std::vector<Change> changes) {
    // The sort is stable so that changes at one instant keep the caller's order, on which the
    // choice of the last one below depends.
    std::stable_sort(changes.begin(), changes.end(),
                     [](const Change& a, const Change& b) { return a.at < b.at; });
    ZoneRules zone;
    zone.periods_.push_back(std::move(initial));
    for (Change& change : changes) {
        // Of several changes at one instant the last one listed holds.
        if (!zone.transitions_.empty() && zone.transitions_.back().at == change.at)
            zone.transitions_.pop_back();
        zone.periods_.push_back(std::move(change.period));
        // The index is that of the period just added, `initial` being 0. A transition dropped
        // above leaves its period in the list with nothing pointing to it.
        zone.transitions_.push_back(Transition{change.at, zone.periods_.size() - 1});
    }
    return zone;
}

std::vector<ZoneRules::Change> ZoneRules::changesAround(Instant at) const {
    std::vector<Change> changes;
    const std::int32_t year = yearOf(at);
    // One year is not enough: on 1 January the change in force dates from the year before, and
    // nextChange needs those ahead. The caller must make sure that there is a rule.
    for (std::int32_t y = year - 2; y <= year + 2; ++y) rule_->changesIn(y, changes);
    // Sorted keeping each year's order, so that of two changes at one
    // instant the later year's comes last.
    std::stable_sort(changes.begin(), changes.end(),
                     [](const Change& a, const Change& b) { return a.at < b.at; });
    return changes;
}

ZoneRules::Period ZoneRules::periodAt(Instant at) const {
    // From the last listed transition on, the rule decides, even at that very instant, and the
    // period listed there is not consulted.
    const bool ruled = rule_ && (transitions_.empty() || at >= transitions_.back().at);
    if (ruled) {
        if (!rule_->daylight) return rule_->standard;
        const std::vector<Change> changes = changesAround(at);
        // Finds the first change after `at`, so the one before it is in force; a change thus
        // applies from its own second on.
        const auto after = std::upper_bound(changes.begin(), changes.end(), at,
                                            [](Instant t, const Change& change) { return t < change.at; });
        return after == changes.begin() ? rule_->standard : std::prev(after)->period;
    }
    const auto after = std::upper_bound(transitions_.begin(), transitions_.end(), at,
                                        [](Instant t, const Transition& change) { return t < change.at; });
    if (after == transitions_.begin()) return periods_.front();
    return periods_[std::prev(after)->period];
}

std::optional<ZoneRules::Instant> ZoneRules::nextChange(Instant after) const {
    // Compares whole periods, abbreviation included, just before and at the instant, so that a
    // listed change that alters nothing is passed over.
    auto differs = [&](Instant at) { return periodAt(at) != periodAt(at - 1); };
    auto listed = std::upper_bound(transitions_.begin(), transitions_.end(), after,
                                   [](Instant t, const Transition& change) { return t < change.at; });
    for (; listed != transitions_.end(); ++listed) {
        if (differs(listed->at)) return listed->at;
    }
    if (!rule_ || !rule_->daylight) return std::nullopt;
    // Starts at the last listed transition if that is later, since the rule does not apply before
    // it.
    const Instant from = transitions_.empty() ? after : std::max(after, transitions_.back().at);
    // Each year that keeps daylight time changes twice: three years ahead
    // hold the next change if there is one.
    for (Instant probe = from; probe < from + 3 * 366 * kDay; probe += 366 * kDay) {
        for (const Change& change : changesAround(probe)) {
            // Daylight time that lasts all year, as in "EST5EDT,0/0,J365/25", ends at the instant
            // the next year's begins. The later year's change wins there, nothing differs, and the
            // search ends with none.
            if (change.at > from && differs(change.at)) return change.at;
        }
    }
    return std::nullopt;
}

ZoneRules::Instant ZoneRules::toInstant(LocalTime local, Gap gap) const {
    // Offsets stay within a day and a few hours of UTC, so every reading of
    // `local` lies within the changes of the three days around it.
    constexpr Instant kReach = 3 * kDay;
    struct Piece {
        Instant from, to;
        std::int32_t offset;
    };
    // Stretches of constant offset in order of time, each from `from` up to but not including
    // `to`. The outer two are open-ended, so that a reading near the edge of the search still
    // falls in one.
    std::vector<Piece> pieces;
    Instant from = std::numeric_limits<Instant>::min();
    std::int32_t offset = offsetAt(local - kReach);
    for (std::optional<Instant> change = nextChange(local - kReach); change && *change <= local + kReach;
         change = nextChange(*change)) {
        pieces.push_back(Piece{from, *change, offset});
        from = *change;
        offset = offsetAt(*change);
    }
    pieces.push_back(Piece{from, std::numeric_limits<Instant>::max(), offset});

    for (const Piece& piece : pieces) {
        const Instant candidate = local - piece.offset;
        // A reading counts only if its offset is in force at the instant it gives. When EST5EDT
        // goes back at 06:00 UTC, 01:30 gives 05:30 UTC by daylight time and 06:30 UTC by standard
        // time; both fit, and the earlier stretch is tried first.
        if (candidate >= piece.from && candidate < piece.to) return candidate;
    }
    // Skipped: find the change whose gap holds the time.
    for (std::size_t i = 0; i + 1 < pieces.size(); ++i) {
        const Instant change = pieces[i].to;
        // In the gap, the old offset lands past the change and the new one before it. For 02:30
        // when EST5EDT goes forward at 07:00 UTC, these are 07:30 and 06:30 UTC; `offsetBefore`
        // gives 07:30 UTC, shown as 03:30, and `nextValid` gives 07:00 UTC, shown as 03:00.
        if (local - pieces[i].offset >= change && local - pieces[i + 1].offset < change)
            return gap == Gap::offsetBefore ? local - pieces[i].offset : change;
    }
    return local - offsetAt(local);
}

}  // namespace marrowdeck
