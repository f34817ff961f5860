#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>
#include <ostream>

#include "foundation/PreferenceKeys.h"
#include "support/qt/PaletteFixture.h"
#include "views/calendar/CalendarTestEvents.h"
#include "views/calendar/ConvertedTimeCard.h"
#include "views/calendar/TimeConverterView.h"
#include "views/kit/Theme.h"
#include "views/panel/PaletteColumn.h"

namespace palettetest {
namespace {

using calendartest::usEnglish;

// The computer in Dublin with a US English locale.
TimeConverterView::Surroundings inDublin() {
    return {[] { return QTimeZone("Europe/Dublin"); }, usEnglish};
}

// Sets the process's zone and default locale while it lives, for the code
// that asks the system (the model's parse, the key handler's summary).
class SystemSetting {
public:
    SystemSetting(const char* zone, const QLocale& locale) : zone_(qgetenv("TZ")), locale_(QLocale()) {
        qputenv("TZ", zone);
        QLocale::setDefault(locale);
    }
    ~SystemSetting() {
        qputenv("TZ", zone_);
        QLocale::setDefault(locale_);
    }

private:
    QByteArray zone_;
    QLocale locale_;
};

// A card written as "city [badge]|time|detail|note".
QString written(const ConvertedTimeCard* card) {
    const auto text = [&](const char* name) {
        const QLabel* label = card->findChild<QLabel*>(name);
        return label ? label->text() : QString();
    };
    QString name = text("zoneName");
    if (const QString badge = text("badge"); !badge.isEmpty()) name += " [" + badge + "]";
    return name + '|' + text("time") + '|' + text("detail") + '|' + text("dayNote");
}

// Moves the model's clock on to that time of its day (UTC).
void moveTo(PaletteFixture& f, QTime time) {
    const QDateTime now = f.clock.now().toUTC();
    const QDateTime target(now.date(), time, Qt::UTC);
    ASSERT_GT(target, now);
    f.clock.advance(double(now.msecsTo(target)) / 1000.0);
}

// The converter on screen at the palette's width, for a typed text.
void showTyped(PaletteFixture& f, TimeConverterView& view, const QString& query) {
    view.resize(760, 420);
    view.show();
    f.model().search().setQuery(query);
    QCoreApplication::processEvents();
}

QStringList shownCards(const TimeConverterView& view) {
    QStringList out;
    for (const ConvertedTimeCard* card : view.cards()) out << written(card);
    return out;
}

TEST(TimeConverterViewTest, ShowsATypedTimeInEveryZoneWithItsSummary) {
    PaletteFixture f;
    TimeConverterView view(PaletteColumn::timeConverterSources(f.model(), f.viewServices()), inDublin());
    PaletteColumn::connectTimeConverter(view, f.model());
    view.resize(760, 420);
    view.show();
    EXPECT_TRUE(view.cards().isEmpty());
    // 2 March 2026: 3pm in New York is 8pm in Dublin.
    f.model().search().setQuery("3pm est");
    ASSERT_TRUE(f.model().search().timeConversion());
    EXPECT_EQ(shownCards(view), (QStringList{"Dublin|8:00 PM|Your time|", "New York [typed]|3:00 PM|EST|",
                                             "Los Angeles|12:00 PM|PST|"}));
    EXPECT_EQ(view.summaryText(), "3:00 PM EST · 8:00 PM Dublin · 12:00 PM PST");
    EXPECT_EQ(view.cards()[1]->accessibleName(), "New York, typed, 3:00 PM, EST");
    EXPECT_EQ(view.cards()[1]->toolTip(), "Click to copy this time");

    // The cards share the width equally.
    QCoreApplication::processEvents();
    const QList<ConvertedTimeCard*> cards = view.cards();
    EXPECT_LE(std::abs(cards[0]->width() - cards[2]->width()), 1);
    EXPECT_EQ(cards[0]->x(), 14);

    // 11pm in Los Angeles is the next day in Dublin and New York.
    f.model().search().setQuery("11pm pst");
    EXPECT_EQ(shownCards(view),
              (QStringList{"Dublin|7:00 AM|Your time|· next day", "New York|2:00 AM|EST|· next day",
                           "Los Angeles [typed]|11:00 PM|PST|"}));

    f.model().search().setQuery("groceries");
    EXPECT_TRUE(view.cards().isEmpty());
}

TEST(TimeConverterViewTest, RedrawsWhenTheZonesChange) {
    PaletteFixture f;
    TimeConverterView view(PaletteColumn::timeConverterSources(f.model(), f.viewServices()), inDublin());
    PaletteColumn::connectTimeConverter(view, f.model());
    f.model().search().setQuery("noon tokyo");
    EXPECT_EQ(shownCards(view),
              (QStringList{"Dublin|3:00 AM|Your time|", "Tokyo [typed]|12:00 PM|JST|",
                           "New York|10:00 PM|EST|· day before", "Los Angeles|7:00 PM|PST|· day before"}));
    f.prefs.set(pref::converterZones, QStringList{"Asia/Kathmandu", "Mars/Base", "Asia/Tokyo"});
    EXPECT_EQ(shownCards(view), (QStringList{"Dublin|3:00 AM|Your time|", "Kathmandu|8:45 AM|UTC+5:45|",
                                             "Tokyo [typed]|12:00 PM|JST|"}));
    EXPECT_EQ(view.summaryText(), "12:00 PM JST · 3:00 AM Dublin · 8:45 AM Kathmandu");
    f.prefs.set(pref::converterZones, QStringList{});
    EXPECT_EQ(shownCards(view), (QStringList{"Dublin|3:00 AM|Your time|", "Tokyo [typed]|12:00 PM|JST|"}));
}

TEST(TimeConverterViewTest, MarksTheSourceAndTheLocalCardsAsTyped) {
    SystemSetting dublin("Europe/Dublin", usEnglish);
    PaletteFixture f;
    TimeConverterView view(PaletteColumn::timeConverterSources(f.model(), f.viewServices()), inDublin());
    PaletteColumn::connectTimeConverter(view, f.model());
    struct Case {
        const char* query;
        QStringList expected;
    };
    const Case cases[] = {
        // No zone typed: no badge.
        {"3pm", {"Dublin|3:00 PM|Your time|", "New York|10:00 AM|EST|", "Los Angeles|7:00 AM|PST|"}},
        // The local zone by name is both local and typed, once.
        {"2pm dublin",
         {"Dublin [typed]|2:00 PM|Your time|", "New York|9:00 AM|EST|", "Los Angeles|6:00 AM|PST|"}},
    };
    for (const Case& c : cases) {
        f.model().search().setQuery(c.query);
        EXPECT_EQ(shownCards(view), c.expected) << c.query;
    }
}

TEST(TimeConverterViewTest, PaintsTheLocalCardInTheAccentAndRingsTheTypedOne) {
    PaletteFixture f;
    TimeConverterView view(PaletteColumn::timeConverterSources(f.model(), f.viewServices()), inDublin());
    PaletteColumn::connectTimeConverter(view, f.model());
    showTyped(f, view, "3pm est");
    const Theme& theme = Theme::of(view);
    const auto pixel = [](ConvertedTimeCard* card, QPoint at) {
        return card->grab().toImage().pixelColor(at);
    };
    ConvertedTimeCard* local = view.cards()[0];
    ConvertedTimeCard* typed = view.cards()[1];
    ConvertedTimeCard* other = view.cards()[2];
    const QPoint middleOfLeftEdge(0, typed->height() / 2);
    const QPoint inside(6, typed->height() / 2);
    // The ring is yellow at the edge; the other cards have none.
    const QColor ring = pixel(typed, middleOfLeftEdge);
    EXPECT_GT(ring.red(), ring.blue() + 30);
    EXPECT_GT(ring.green(), ring.blue() + 30);
    EXPECT_EQ(pixel(typed, inside), pixel(other, inside));
    // The local fill leans to the accent.
    const QColor tinted = pixel(local, inside);
    const QColor plain = pixel(other, inside);
    EXPECT_NE(tinted, plain);
    EXPECT_GE(tinted.blue() - tinted.red(), plain.blue() - plain.red());
    EXPECT_TRUE(theme.accent().blue() > theme.accent().red());
}

TEST(TimeConverterViewTest, ACurrentTimeMovesOnWithEachMinute) {
    PaletteFixture f;
    TimeConverterView view(PaletteColumn::timeConverterSources(f.model(), f.viewServices()), inDublin());
    PaletteColumn::connectTimeConverter(view, f.model());
    moveTo(f, QTime(10, 0, 30));
    f.model().search().setQuery("est now");
    ASSERT_TRUE(f.model().search().timeConversion());
    EXPECT_EQ(shownCards(view), (QStringList{"Dublin|10:00 AM|Your time|", "New York [now]|5:00 AM|EST|",
                                             "Los Angeles|2:00 AM|PST|"}));
    f.clock.advance(29);
    EXPECT_EQ(written(view.cards()[1]), "New York [now]|5:00 AM|EST|");
    f.clock.advance(1);
    EXPECT_EQ(written(view.cards()[1]), "New York [now]|5:01 AM|EST|");
    f.clock.advance(60);
    EXPECT_EQ(shownCards(view), (QStringList{"Dublin|10:02 AM|Your time|", "New York [now]|5:02 AM|EST|",
                                             "Los Angeles|2:02 AM|PST|"}));
    EXPECT_EQ(view.summaryText(), "5:02 AM EST · 10:02 AM Dublin · 2:02 AM PST");
    // A typed time stays as it was.
    f.model().search().setQuery("3pm est");
    f.clock.advance(120);
    EXPECT_EQ(written(view.cards()[1]), "New York [typed]|3:00 PM|EST|");
}

TEST(TimeConverterViewTest, TheLocalCardSaysNowForTheCurrentLocalTime) {
    SystemSetting dublin("Europe/Dublin", usEnglish);
    PaletteFixture f;
    TimeConverterView view(PaletteColumn::timeConverterSources(f.model(), f.viewServices()), inDublin());
    PaletteColumn::connectTimeConverter(view, f.model());
    moveTo(f, QTime(10, 0, 30));
    f.model().search().setQuery("time now");
    ASSERT_TRUE(f.model().search().timeConversion());
    ASSERT_TRUE(f.model().search().timeConversion()->isLocal);
    EXPECT_EQ(shownCards(view), (QStringList{"Dublin [now]|10:00 AM|Your time|", "New York|5:00 AM|EST|",
                                             "Los Angeles|2:00 AM|PST|"}));
}

TEST(TimeConverterViewTest, AClickCopiesTheCardsTime) {
    PaletteFixture f;
    TimeConverterView view(PaletteColumn::timeConverterSources(f.model(), f.viewServices()), inDublin());
    PaletteColumn::connectTimeConverter(view, f.model());
    showTyped(f, view, "3pm est");
    const QStringList expected{"8:00 PM Dublin", "3:00 PM EST", "12:00 PM PST"};
    for (int i = 0; i < 3; ++i) {
        f.commands.clear();
        ConvertedTimeCard* card = view.cards()[i];
        QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(card->width() / 2, card->height() / 2));
        ASSERT_EQ(f.commands.size(), 1u);
        const auto* copy = std::get_if<command::CopyText>(&f.commands.front());
        ASSERT_TRUE(copy);
        EXPECT_EQ(copy->text, expected[i]);
        EXPECT_FALSE(copy->recordInHistory);
        EXPECT_FALSE(copy->concealed);
    }
    // The rounded corner is outside the card.
    f.commands.clear();
    QTest::mouseClick(view.cards()[0], Qt::LeftButton, {}, QPoint(1, 1));
    EXPECT_TRUE(f.commands.empty());
}

TEST(TimeConverterViewTest, BuiltAloneTheViewReportsTheCopyAndTheZonesEdit) {
    PaletteFixture f;
    TimeConverterView view(PaletteColumn::timeConverterSources(f.model(), f.viewServices()), inDublin());
    QStringList asked;
    QObject::connect(&view, &TimeConverterView::copyRequested, [&](const QString& text) { asked << text; });
    QObject::connect(&view, &TimeConverterView::zonesEditRequested, [&] { asked << "edit zones"; });
    showTyped(f, view, "3pm est");
    ConvertedTimeCard* card = view.cards()[1];
    QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(card->width() / 2, card->height() / 2));
    QTest::mouseClick(view.findChild<QPushButton*>("editZones"), Qt::LeftButton);
    EXPECT_EQ(asked, QStringList({"3:00 PM EST", "edit zones"}));
    EXPECT_TRUE(f.commands.empty());
    EXPECT_FALSE(f.model().overlay());
}

TEST(TimeConverterViewTest, EditZonesOpensTheGeneralSettings) {
    PaletteFixture f;
    f.model().settings().setSection(SettingsSection::about);
    TimeConverterView view(PaletteColumn::timeConverterSources(f.model(), f.viewServices()), inDublin());
    PaletteColumn::connectTimeConverter(view, f.model());
    view.show();
    f.model().search().setQuery("3pm est");
    auto* edit = view.findChild<QPushButton*>("editZones");
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->text(), "Edit zones");
    QTest::mouseClick(edit, Qt::LeftButton);
    EXPECT_EQ(f.model().overlay(), std::optional<PaletteOverlay>(PaletteOverlay::settings));
    EXPECT_EQ(f.model().settings().section(), SettingsSection::general);
}

TEST(TimeConverterViewTest, BelowTheCardsAHintUntilACalendarIsConnected) {
    PaletteFixture f;
    TimeConverterView view(PaletteColumn::timeConverterSources(f.model(), f.viewServices()), inDublin());
    PaletteColumn::connectTimeConverter(view, f.model());
    view.resize(760, 420);
    view.show();
    f.model().search().setQuery("3pm est");
    QWidget* hint = view.findChild<QLabel*>("connectCalendarHint");
    QWidget* grid = view.findChild<QWidget*>("calendarGrid");
    ASSERT_TRUE(hint && grid);
    EXPECT_EQ(static_cast<QLabel*>(hint)->text(),
              "Connect Google Calendar to see what's on at this time across your week.");
    EXPECT_TRUE(hint->isVisible());
    EXPECT_FALSE(grid->isVisible());
    f.calendar.setAccounts({"ada@example.com"});
    EXPECT_FALSE(hint->isVisible());
    EXPECT_TRUE(grid->isVisible());
}

TEST(TimeConverterViewTest, ThePaletteShowsTheConverterForATypedTimeAndItsKeysUseTheSummary) {
    SystemSetting dublin("Europe/Dublin", usEnglish);
    PaletteFixture f;
    PaletteColumn column(f.model(), f.viewServices());
    column.resize(760, 480);
    column.show();
    auto* view = column.findChild<TimeConverterView*>();
    ASSERT_TRUE(view);
    for (const char* query : {"10:30", "3pm", "noon", "utc", "est"}) {
        f.model().search().setQuery(query);
        EXPECT_EQ(column.shownContent(), PaletteColumn::Content::timeConverter) << query;
        EXPECT_TRUE(view->isVisible()) << query;
        EXPECT_GE(view->cards().size(), 3) << query;
    }
    f.model().search().setQuery("3pm est");
    EXPECT_EQ(view->summaryText(), "3:00 PM EST · 8:00 PM Dublin · 12:00 PM PST");
    f.commands.clear();
    f.press("return");
    f.press("ctrl+c");
    ASSERT_EQ(f.commandNames(), (QStringList{"pasteText", "copyText"}));
    EXPECT_EQ(std::get<command::PasteText>(f.commands[0]).text, view->summaryText());
    EXPECT_EQ(std::get<command::CopyText>(f.commands[1]).text, view->summaryText());
}

}  // namespace
}  // namespace palettetest
