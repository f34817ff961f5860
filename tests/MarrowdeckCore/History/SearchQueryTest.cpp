#include "MarrowdeckCore/History/SearchQuery.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <unicode/calendar.h>
#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

#include "support/SystemZoneOracle.h"

using marrowdeck::DateRange;
using marrowdeck::SearchQuery;
using TimePoint = std::chrono::system_clock::time_point;

namespace {

std::unique_ptr<icu::Calendar> makeCalendar(const char* zone, const char* locale) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(
        icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(zone)), icu::Locale(locale), status));
    EXPECT_TRUE(U_SUCCESS(status));
    return calendar;
}

// A local wall-clock time in a zone, as an instant.
TimePoint local(const char* zone, int year, int month, int day, int hour = 0, int minute = 0) {
    UErrorCode status = U_ZERO_ERROR;
    icu::GregorianCalendar calendar(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(zone)),
                                    status);
    calendar.clear();
    calendar.set(year, month - 1, day, hour, minute, 0);
    const UDate date = calendar.getTime(status);
    EXPECT_TRUE(U_SUCCESS(status));
    return TimePoint(std::chrono::milliseconds(static_cast<int64_t>(date)));
}

std::chrono::hours hoursOf(const DateRange& range) {
    return std::chrono::duration_cast<std::chrono::hours>(range.end - range.start);
}

constexpr const char* berlin = "Europe/Berlin";

struct ParseCase {
    const char* name;
    std::string input;
    std::string text;
    std::vector<std::string> apps;
    std::optional<std::string> label;
};

// A Wednesday afternoon in Berlin, in a locale whose weeks begin on Monday.
class SearchQueryParseTest : public ::testing::Test {
protected:
    std::unique_ptr<icu::Calendar> calendar = makeCalendar(berlin, "de_DE");
    TimePoint now = local(berlin, 2026, 3, 4, 15, 30);

    SearchQuery parse(const std::string& text) { return SearchQuery::parse(text, now, *calendar); }
};

TEST_F(SearchQueryParseTest, SplitsWordsFiltersAndDatePhrases) {
    const std::vector<ParseCase> cases = {
        {"empty", "", "", {}, std::nullopt},
        {"white space only", " \t\n\xE3\x80\x80", "", {}, std::nullopt},
        {"words, filter and date", "invoice @TeamChat yesterday", "invoice", {"teamchat"}, "Yesterday"},
        {"duplicate and empty filters dropped", "@mail @MAIL @", "", {"mail"}, std::nullopt},
        {"filters keep first-seen order", "@b x @a @B", "x", {"b", "a"}, std::nullopt},
        {"quoted keyword is free text", "\"today\"", "today", {}, std::nullopt},
        {"quoted filter is free text", "\"@Mail\"", "@Mail", {}, std::nullopt},
        {"two quotes give an empty word", "a \"\" b", "a  b", {}, std::nullopt},
        {"one quote is plain", "\"", "\"", {}, std::nullopt},
        {"last alone", "last", "last", {}, std::nullopt},
        {"last year", "last year", "last year", {}, std::nullopt},
        {"this at the end", "foo this", "foo this", {}, std::nullopt},
        {"this followed by a phrase", "this today", "this", {}, "Today"},
        {"two-word phrase in capitals", "Last Week", "", {}, "Last week"},
        {"this month", "report THIS month", "report", {}, "This month"},
        {"later phrase wins", "today yesterday", "", {}, "Yesterday"},
        {"earlier phrase words stay used", "this week foo today", "foo", {}, "Today"},
        {"weekday today", "wednesday", "", {}, "Today"},
        {"weekday back", "Monday", "", {}, "Monday"},
        {"keyword with comma", "today,", "today,", {}, std::nullopt},
        {"keyword as prefix", "todays", "todays", {}, std::nullopt},
        {"runs of white space", "a   b", "a b", {}, std::nullopt},
        {"line break between words", "a\nb", "a b", {}, std::nullopt},
        {"case kept", "Foo BAR", "Foo BAR", {}, std::nullopt},
        {"non-ascii filter lower-cased", "@ÄPFEL", "", {"äpfel"}, std::nullopt},
        {"invalid bytes repaired", "a\xFF", "a\xEF\xBF\xBD", {}, std::nullopt},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.name);
        const SearchQuery query = parse(c.input);
        EXPECT_EQ(query.text, c.text);
        EXPECT_EQ(query.apps, c.apps);
        EXPECT_EQ(query.dateLabel, c.label);
        EXPECT_EQ(query.dateRange.has_value(), c.label.has_value());
    }
}

struct RangeCase {
    const char* name;
    std::string input;
    TimePoint start;
    TimePoint end;
};

TEST_F(SearchQueryParseTest, ComputesLocalDayWeekAndMonthRanges) {
    const std::vector<RangeCase> cases = {
        {"today", "today", local(berlin, 2026, 3, 4), local(berlin, 2026, 3, 5)},
        {"yesterday", "yesterday", local(berlin, 2026, 3, 3), local(berlin, 2026, 3, 4)},
        {"weekday is today", "wednesday", local(berlin, 2026, 3, 4), local(berlin, 2026, 3, 5)},
        {"monday two days back", "monday", local(berlin, 2026, 3, 2), local(berlin, 2026, 3, 3)},
        {"thursday six days back", "thursday", local(berlin, 2026, 2, 26), local(berlin, 2026, 2, 27)},
        {"sunday", "sunday", local(berlin, 2026, 3, 1), local(berlin, 2026, 3, 2)},
        {"this week from monday", "this week", local(berlin, 2026, 3, 2), local(berlin, 2026, 3, 9)},
        {"last week", "last week", local(berlin, 2026, 2, 23), local(berlin, 2026, 3, 2)},
        {"this month", "this month", local(berlin, 2026, 3, 1), local(berlin, 2026, 4, 1)},
        {"last month", "last month", local(berlin, 2026, 2, 1), local(berlin, 2026, 3, 1)},
    };
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const SearchQuery query = parse(c.input);
        ASSERT_TRUE(query.dateRange);
        EXPECT_EQ(query.dateRange->start, c.start);
        EXPECT_EQ(query.dateRange->end, c.end);
    }
    // The first local day of the instant, checked against a fixed UTC time
    // (Berlin is one hour ahead in winter).
    EXPECT_EQ(local(berlin, 2026, 3, 4), TimePoint(std::chrono::seconds(1772578800)));
}

TEST_F(SearchQueryParseTest, WeekFollowsTheLocaleFirstWeekday) {
    const auto us = makeCalendar("America/New_York", "en_US");
    const TimePoint wednesday = local("America/New_York", 2026, 3, 4, 9);
    const SearchQuery query = SearchQuery::parse("this week", wednesday, *us);
    ASSERT_TRUE(query.dateRange);
    EXPECT_EQ(query.dateRange->start, local("America/New_York", 2026, 3, 1));
    EXPECT_EQ(query.dateRange->end, local("America/New_York", 2026, 3, 8));
}

TEST_F(SearchQueryParseTest, MonthsAtTheirEdges) {
    now = local(berlin, 2026, 3, 1, 0, 0);
    EXPECT_EQ(parse("last month").dateRange,
              (DateRange{local(berlin, 2026, 2, 1), local(berlin, 2026, 3, 1)}));
    EXPECT_EQ(parse("this month").dateRange,
              (DateRange{local(berlin, 2026, 3, 1), local(berlin, 2026, 4, 1)}));
    now = local(berlin, 2026, 12, 31, 23, 59);
    EXPECT_EQ(parse("this month").dateRange,
              (DateRange{local(berlin, 2026, 12, 1), local(berlin, 2027, 1, 1)}));
}

TEST_F(SearchQueryParseTest, DaysSpanDaylightSavingChanges) {
    // Clocks go forward on 29 March 2026 and back on 25 October 2026.
    now = local(berlin, 2026, 3, 29, 12);
    EXPECT_EQ(hoursOf(*parse("today").dateRange).count(), 23);
    now = local(berlin, 2026, 3, 30, 12);
    const SearchQuery yesterday = parse("yesterday");
    EXPECT_EQ(yesterday.dateRange->start, local(berlin, 2026, 3, 29));
    EXPECT_EQ(hoursOf(*yesterday.dateRange).count(), 23);
    now = local(berlin, 2026, 10, 25, 12);
    EXPECT_EQ(hoursOf(*parse("today").dateRange).count(), 25);
    EXPECT_EQ(hoursOf(*parse("this week").dateRange).count(), 7 * 24 + 1);
}

TEST(SearchQueryTest, ValueEqualityAndPlainText) {
    const SearchQuery plain = SearchQuery::plainText("abc");
    EXPECT_EQ(plain, (SearchQuery{"abc", {}, std::nullopt, std::nullopt}));
    EXPECT_NE(plain, SearchQuery::plainText("abd"));
}

struct TokenCase {
    const char* name;
    std::string text;
    std::optional<std::string> token;
};

TEST(SearchQueryTest, FindsPendingApplicationToken) {
    const std::vector<TokenCase> cases = {
        {"typing a filter", "foo @Sla", "sla"},
        {"finished filter", "foo @Sla ", std::nullopt},
        {"lone at sign", "foo @", ""},
        {"plain word", "foo", std::nullopt},
        {"empty", "", std::nullopt},
        {"ends with a line break", "@sla\n", std::nullopt},
        {"ends with a no-break space", "@sla\xC2\xA0", std::nullopt},
        {"non-ascii", "@Über", "über"},
    };
    for (const TokenCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SearchQuery::pendingAppToken(c.text), c.token);
    }
}

TEST(SearchQueryTest, NormalisesApplicationNames) {
    EXPECT_EQ(SearchQuery::normalizeAppName("Code Studio Pro"), "codestudiopro");
    EXPECT_EQ(SearchQuery::normalizeAppName("Team\tChat\xC2\xA0X"), "teamchatx");
    EXPECT_EQ(SearchQuery::normalizeAppName(""), "");
    EXPECT_EQ(SearchQuery::normalizeAppName("ÄPFEL"), "äpfel");
}

}  // namespace

TEST_F(SearchQueryParseTest, WithoutDatePhrasesLeavesWhatParseTakesAsText) {
    // What is left once the date filter is taken away holds the words that
    // the parse did not read as a date, with the application filters.
    for (const char* text : {"last Week  notes Yesterday", "this month today report", "last notes",
                             "report \"today\" FRIDAY @mail", "   "}) {
        SCOPED_TRACE(text);
        const std::string left = SearchQuery::withoutDatePhrases(text);
        const SearchQuery parsed = parse(left);
        EXPECT_FALSE(parsed.dateRange);
        EXPECT_EQ(parsed.text, parse(text).text);
        EXPECT_EQ(parsed.apps, parse(text).apps);
    }
    EXPECT_EQ(SearchQuery::withoutDatePhrases("last Week  notes Yesterday"), "notes");
    EXPECT_EQ(SearchQuery::withoutDatePhrases("last notes"), "last notes");
}

namespace {

// "Today" is the day of the system's zone files, also in zones whose rules
// changed after 2022 and zones that ICU's own data does not have.
TEST(SearchQueryZoneTest, DaysFollowTheSystemsZoneData) {
    auto at = [](std::int64_t seconds) { return TimePoint(std::chrono::seconds(seconds)); };
    for (const testsupport::ChangedZone& c : testsupport::zonesChangedSince2022()) {
        SCOPED_TRACE(c.zone);
        const std::unique_ptr<icu::Calendar> calendar =
            SearchQuery::calendarFor(c.zone, icu::Locale("en_US"));
        ASSERT_TRUE(calendar);
        const testsupport::GlibcZone zone(c.zone);
        const TimePoint now = at(zone.instant(c.year, c.month, c.day, 12));
        const SearchQuery today = SearchQuery::parse("today", now, *calendar);
        ASSERT_TRUE(today.dateRange);
        EXPECT_EQ(today.dateRange->start, at(zone.instant(c.year, c.month, c.day, 0)));
        EXPECT_EQ(today.dateRange->end, at(zone.instant(c.year, c.month, c.day + 1, 0)));
    }
}

}  // namespace
