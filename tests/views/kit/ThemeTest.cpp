/*
 * Pins the colours, fonts and wording that Theme hands to the views. Exact colour values are
 * compared first for both appearances; then contrast is measured on the grounds that words are
 * drawn on, with a helper flattening translucent fills into the opaque colour actually seen. The
 * time and date tests pass in their own present moment, so their results do not depend on the day
 * they run.
 */
#include "views/kit/Theme.h"

#include "views/kit/ReadableColor.h"

#include <gtest/gtest.h>

namespace stashwell {
namespace {

TEST(ThemeTest, ColoursFollowTheAppearance) {
    const Theme& light = Theme::light();
    const Theme& dark = Theme::dark();
    EXPECT_EQ(light.hairline(), QColor::fromRgbF(0, 0, 0, 0.07f));
    EXPECT_EQ(dark.hairline(), QColor::fromRgbF(1, 1, 1, 0.07f));
    EXPECT_EQ(light.blue(), QColor(0, 122, 255));
    EXPECT_EQ(dark.blue(), QColor(10, 132, 255));
    EXPECT_EQ(light.solidPanel(), QColor::fromRgbF(0.97f, 0.97f, 0.98f));
    EXPECT_EQ(dark.solidPanel(), QColor::fromRgbF(0.1f, 0.1f, 0.12f));
    // Addresses are compared, so forDark has to return the very object that dark() does, not an
    // equal copy.
    EXPECT_EQ(&Theme::forDark(true), &dark);
}

// `over` seen through `colour` at its opacity.
QColor composited(const QColor& colour, const QColor& over) {
    // Each channel is colour × a + over × (1 - a): black at 0.07 over white gives 0.93. The result
    // is opaque, because fromRgbF takes an alpha of 1 by default.
    const double a = colour.alphaF();
    return QColor::fromRgbF(float(colour.redF() * a + over.redF() * (1 - a)),
                            float(colour.greenF() * a + over.greenF() * (1 - a)),
                            float(colour.blueF() * a + over.blueF() * (1 - a)));
}

TEST(ThemeTest, ColouredWordsReadOnThePanelTheCardsAndTheFillsOverThem) {
    for (const Theme* theme : {&Theme::light(), &Theme::dark()}) {
        const QColor red = theme->red();
        // The tint is a copy, so red itself stays opaque for the comparison with its words below.
        QColor redTint = red;
        redTint.setAlphaF(0.12f);
        const QColor grounds[] = {
            theme->solidPanel(),
            composited(theme->fieldFill(), theme->solidPanel()),
            theme->windowBackground(),
            composited(theme->fieldFill(), theme->windowBackground()),
            composited(redTint, theme->solidPanel()),
        };
        const struct {
            const char* name;
            QColor words, system;
        } shades[] = {{"orange", theme->orangeText(), theme->orange()},
                      {"green", theme->greenText(), theme->green()},
                      {"red", theme->redText(), red}};
        for (const auto& shade : shades) {
            SCOPED_TRACE(std::string(shade.name) + (theme->isDark() ? " in dark" : " in light"));
            // 4.5 is the WCAG AA minimum for text of normal size. One shade per appearance has to
            // reach it on all five grounds.
            for (const QColor& ground : grounds) EXPECT_GE(contrastRatio(shade.words, ground), 4.5);
            // Apart from the system colour, so a switch of appearance tells
            // the words from a symbol in that colour.
            EXPECT_NE(shade.words, shade.system);
        }
        // Here the roles turn round: the fill is the ground and the words are white.
        EXPECT_GE(contrastRatio(Qt::white, theme->redFill()), 4.5);
    }
}

TEST(ThemeTest, FontsAreTheDesignsPointsAsPixels) {
    // At 96 pixels to the inch one pixel is 0.75 of a point, so 22 pixels are 16.5 points.
    EXPECT_DOUBLE_EQ(Theme::headerFont().pointSizeF(), 22 * 0.75);
    EXPECT_EQ(Theme::captionBoldFont().weight(), QFont::DemiBold);
}

TEST(ThemeTest, FormattersSayTimesAndSizesAsPeopleReadThem) {
    const QDateTime now(QDate(2026, 3, 5), QTime(14, 0));
    // A negative age lies ahead of now: -300 becomes now plus 300 seconds and reads "in 5 min."
    struct {
        qint64 secondsAgo;
        QString relative;
    } times[] = {{0, "0 sec. ago"},         {30, "30 sec. ago"},  {60, "1 min. ago"},
                 {3 * 3600, "3 hr. ago"},   {86400, "1 day ago"}, {3 * 86400, "3 days ago"},
                 {14 * 86400, "2 wk. ago"}, {-300, "in 5 min."},  {400 * 86400, "1 yr. ago"}};
    for (const auto& t : times)
        EXPECT_EQ(Theme::relative(now.addSecs(-t.secondsAgo), now), t.relative) << t.secondsAgo;
    EXPECT_TRUE(Theme::dateTime(now.addSecs(-3600), now).startsWith("Today at "));
    EXPECT_TRUE(Theme::dateTime(now.addDays(-1), now).startsWith("Yesterday at "));
    // Nine days back from 5 March crosses a 28-day February, which gives the 24th.
    EXPECT_TRUE(Theme::dateTime(now.addDays(-9), now).startsWith("24 Feb 2026 at "));
    // Units step by 1000, not 1024. 999,999 bytes would round to 1000 KB, so it has to move up to
    // 1.0 MB.
    struct {
        qint64 bytes;
        QString text;
    } sizes[] = {{0, "Zero KB"},        {1, "1 byte"},       {512, "512 bytes"},     {12'345, "12 KB"},
                 {3'400'000, "3.4 MB"}, {999'999, "1.0 MB"}, {250'000'000, "250 MB"}};
    for (const auto& s : sizes) EXPECT_EQ(Theme::byteCount(s.bytes), s.text) << s.bytes;
}

TEST(ThemeTest, DatesUseTheLocalesMediumDateAndShortTimeWithoutSeconds) {
    const QDateTime now(QDate(2026, 3, 5), QTime(14, 0));
    // The 35 seconds show that they are cut off, not rounded: 9:16:35 has to read 09:16, not
    // 09:17.
    const QDateTime morning(QDate(2026, 3, 5), QTime(9, 16, 35));
    const QDateTime earlier(QDate(2026, 2, 24), QTime(18, 2, 7));
    const struct {
        QLocale locale;
        QString today, earlier;
    } cases[] = {
        // The C locale's short time counts seconds; a time of day is read to the minute.
        {QLocale::c(), "Today at 09:16", "24 Feb 2026 at 18:02"},
        {QLocale(QLocale::English, QLocale::UnitedStates), "Today at 9:16 AM", "Feb 24, 2026 at 6:02 PM"},
        {QLocale(QLocale::English, QLocale::UnitedKingdom), "Today at 09:16", "24 Feb 2026 at 18:02"},
        {QLocale(QLocale::German, QLocale::Germany), "Today at 09:16", "24. Feb. 2026 at 18:02"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString());
        EXPECT_EQ(Theme::dateTime(morning, now, c.locale), c.today);
        EXPECT_EQ(Theme::dateTime(earlier, now, c.locale), c.earlier);
    }
    // Weekday-last long dates lose the weekday too.
    EXPECT_EQ(Theme::mediumDateFormat(QLocale(QLocale::Hungarian)), "yyyy. MMM d");
    EXPECT_EQ(Theme::shortTimeFormat(QLocale::c()), "HH:mm");
}

}  // namespace
}  // namespace stashwell
