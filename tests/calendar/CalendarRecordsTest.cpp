#include <gtest/gtest.h>

#include <QSet>

#include "calendar/CalendarAccount.h"
#include "calendar/CalendarEvent.h"
#include "calendar/CalendarInfo.h"
#include "calendar/CalendarViewMode.h"

using namespace stashwell;

namespace {

TEST(CalendarRecordsTest, AccountListsDecodeWholeOrNotAtAll) {
    const struct {
        const char* json;
        std::optional<qsizetype> accounts;
    } cases[] = {
        {R"([{"email":"a@x.com","hiddenCalendarIDs":[]}])", 1},
        {R"([{"hiddenCalendarIDs":[],"email":"a@x.com","extra":1},{"email":"b@x.com","hiddenCalendarIDs":["c"]}])",
         2},
        {R"([])", 0},
        {R"([{"email":"a@x.com"}])", std::nullopt},
        {R"([{"email":"a@x.com","hiddenCalendarIDs":[]},{"email":1,"hiddenCalendarIDs":[]}])", std::nullopt},
        {R"([{"email":"a@x.com","hiddenCalendarIDs":[1]}])", std::nullopt},
        {R"({"email":"a@x.com","hiddenCalendarIDs":[]})", std::nullopt},
        {R"([{"email":"a@x.com","hiddenCalendarIDs":[]})", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        const std::optional<QList<CalendarAccount>> decoded = decodeCalendarAccounts(c.json);
        ASSERT_EQ(decoded.has_value(), c.accounts.has_value());
        if (decoded) {
            EXPECT_EQ(decoded->size(), *c.accounts);
        }
    }
    const std::optional<QList<CalendarAccount>> duplicates =
        decodeCalendarAccounts(R"([{"email":"a@x.com","hiddenCalendarIDs":["c","c"]}])");
    ASSERT_TRUE(duplicates);
    EXPECT_EQ(duplicates->at(0).hiddenCalendarIDs, QSet<QString>{QStringLiteral("c")});
}

TEST(CalendarRecordsTest, AccountsRoundTripAndHashIndependentlyOfOrder) {
    const CalendarAccount account{QStringLiteral("a@x.com"),
                                  {QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")}};
    const std::optional<QList<CalendarAccount>> back =
        decodeCalendarAccounts(encodeCalendarAccounts({account}));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, QList<CalendarAccount>{account});
    const CalendarAccount reordered{QStringLiteral("a@x.com"),
                                    {QStringLiteral("three"), QStringLiteral("one"), QStringLiteral("two")}};
    EXPECT_EQ(qHash(account), qHash(reordered));
}

TEST(CalendarRecordsTest, EventsDifferingInNotesShareTheirIdButDiffer) {
    CalendarEvent one;
    one.id = QStringLiteral("a@x.com/cal/e1");
    one.notes = QStringLiteral("agenda");
    CalendarEvent two = one;
    two.notes = QStringLiteral("other agenda");
    EXPECT_EQ(one.id, two.id);
    EXPECT_NE(one, two);
    two.notes = one.notes;
    EXPECT_EQ(qHash(one), qHash(two));

    const CalendarInfo blue{QStringLiteral("c"), QStringLiteral("C"), DisplayColor::system(SystemColor::blue),
                            QStringLiteral("a@x.com"), false};
    CalendarInfo red = blue;
    red.color = DisplayColor::rgb(QColor(255, 0, 0));
    EXPECT_NE(blue, red);
}

TEST(CalendarRecordsTest, ViewModeFromItsExactRawText) {
    EXPECT_EQ(viewModeFromRawValue(QStringLiteral("list")), CalendarViewMode::list);
    EXPECT_EQ(viewModeFromRawValue(QStringLiteral("grid")), CalendarViewMode::grid);
    EXPECT_FALSE(viewModeFromRawValue(QStringLiteral("Grid")));
    EXPECT_FALSE(viewModeFromRawValue(QString()));
    EXPECT_EQ(viewModeRawValue(CalendarViewMode::list), QStringLiteral("list"));
}

}  // namespace
