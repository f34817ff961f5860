/*
 * Checks the text form in which dates are stored: UTC, to the millisecond, with fields of fixed
 * width. Dates are formatted, parsed back and compared, and malformed or out-of-range text must
 * give no value.
 */
#include <gtest/gtest.h>

#include "MarrowdeckCore/Database/DatabaseDate.h"

using namespace marrowdeck;
using namespace std::chrono;

TEST(DatabaseDateTest, FormatsUTCWithMillisecondsAndReadsItBack) {
    // The 999 microseconds are dropped, not rounded up, so reading back gives the date floored to
    // 42 ms.
    const Date date = sys_days{2024y / 3 / 5} + 14h + 7min + 9s + 42ms + 999us;
    EXPECT_EQ(formatDatabaseDate(date), "2024-03-05 14:07:09.042");
    EXPECT_EQ(parseDatabaseDate("2024-03-05 14:07:09.042"), floor<milliseconds>(date));
}

TEST(DatabaseDateTest, DatesBeforeTheEpochKeepTheirMilliseconds) {
    // This is 750 ms before the epoch; cutting towards zero instead of flooring would give the
    // wrong second.
    const Date date = sys_days{1969y / 12 / 31} + 23h + 59min + 59s + 250ms;
    EXPECT_EQ(formatDatabaseDate(date), "1969-12-31 23:59:59.250");
    EXPECT_EQ(parseDatabaseDate(formatDatabaseDate(date)), date);
}

TEST(DatabaseDateTest, TextOrderIsTimeOrder) {
    const Date early = sys_days{2023y / 12 / 31} + 23h + 59min + 59s + 999ms;
    const Date late = early + 1ms;
    EXPECT_LT(formatDatabaseDate(early), formatDatabaseDate(late));
}

TEST(DatabaseDateTest, AcceptsNearbyFormsAndRejectsOthers) {
    const Date midnight = sys_days{2024y / 3 / 5};
    EXPECT_EQ(parseDatabaseDate("2024-03-05"), midnight);
    EXPECT_EQ(parseDatabaseDate("2024-03-05 00:00:01"), midnight + 1s);
    EXPECT_EQ(parseDatabaseDate("2024-03-05T00:00:00.5"), midnight + 500ms);
    // Some of these are well formed but name no accepted time, such as 30 February or hour 24.
    for (const char* bad :
         {"", "yesterday", "2024-02-30", "2024-03-05 24:00:00", "2024-03-05 10:00:00.", "5032-05-03 10:00:00",
          "0001-01-01 00:00:00.000", "2024-03-05 10:00:00.123Z", "2024/03/05", "2024-03-05 10:00"}) {
        EXPECT_FALSE(parseDatabaseDate(bad).has_value()) << bad;
    }
}
