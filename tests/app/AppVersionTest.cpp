#include <gtest/gtest.h>

#include "app/AppVersion.h"

using namespace stashwell;

TEST(AppVersionTest, BuildNumberIsAWholeDecimalNumberOrZero) {
    struct Case {
        QVariant value;
        qint64 expected;
    };
    const Case cases[] = {
        {QString("412"), 412},
        {QString("+7"), 7},
        {QString("-3"), -3},
        {QString("1.4.2"), 0},
        {QString(""), 0},
        {QString(" 412"), 0},
        {QString("99999999999999999999"), 0},
        {QString("9223372036854775807"), 9223372036854775807LL},
        {qint64(412), 0},  // not a text
        {QVariant(), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(buildNumberFrom(c.value), c.expected) << c.value.toString().toStdString();
}

TEST(AppVersionTest, ShortVersionIsTheTextOrZero) {
    EXPECT_EQ(shortVersionFrom(QString("1.4.2")), "1.4.2");
    EXPECT_EQ(shortVersionFrom(QVariant()), "0");
    EXPECT_EQ(shortVersionFrom(qint64(2)), "0");
    EXPECT_FALSE(appShortVersion().isEmpty());
    EXPECT_GE(buildNumber(), 0);
}
