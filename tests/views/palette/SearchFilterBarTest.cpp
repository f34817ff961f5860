/*
 * Drives a filter bar through the query of the fixture's search model and checks the pills, the
 * completion hint and the fades that result. A complete application name such as "@chrome" or a
 * date word such as "yesterday" becomes a pill, while an unfinished name brings up a hint. A click
 * on a pill's cross emits a request that the fixture connects to the model, and the changed query
 * then updates the pills. Fades are switched off in the fixture, so pills come and go at once
 * except in the test that switches them on again.
 */
#include <QImage>
#include <QLayout>
#include <QPainter>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "palette/AppIcons.h"
#include "platform/Symbols.h"
#include "platform/fake/FakeWorkspace.h"
#include "support/qt/PaletteFixture.h"
#include "views/header/AppCompletionHint.h"
#include "views/header/FilterPill.h"
#include "views/header/SearchFilterBar.h"
#include "views/kit/FadeTransition.h"

namespace palettetest {
namespace {

QIcon redSquare() {
    QPixmap pixmap(14, 14);
    pixmap.fill(Qt::red);
    return QIcon(pixmap);
}

struct SearchFilterBarTest : ::testing::Test {
    SearchFilterBarTest() {
        // Chrome is given an icon and Slack none, so the tests meet both cases: an application
        // drawn with its own icon and one that falls back to a symbol.
        workspace.icons.insert("Chrome", redSquare());
        f.appIcons.setWorkspace(&workspace);
        // The two items make "Chrome" and "Slack" known as source applications. A name that no
        // item carries, such as "zzz", gives an unmatched pill.
        f.addText("from chrome", 0, "Chrome");
        f.addText("from slack", 1, "Slack");
        f.show();
        bar.setFadeMilliseconds(0);
        // As the column wires it: the model takes the pill's words out.
        QObject::connect(&bar, &SearchFilterBar::pillRemoveRequested, &f.model(), &PaletteModel::removePill);
    }

    QStringList pillLabels() const {
        QStringList labels;
        for (FilterPill* pill : bar.pills()) labels.append(pill->pill().label);
        return labels;
    }

    // Members are destroyed in reverse order, so the bar goes first, then the palette fixture, and
    // last the workspace whose address the fixture's icons were given. Keep this order.
    FakeWorkspace workspace;
    PaletteFixture f;
    SearchFilterBar bar{f.model().search(), f.appIcons};
};

TEST_F(SearchFilterBarTest, AnEmptyQueryShowsNothingAndTakesNoWidth) {
    EXPECT_TRUE(bar.pills().isEmpty());
    EXPECT_EQ(bar.completionHint(), nullptr);
    EXPECT_EQ(bar.sizeHint().width(), 0);
}

TEST_F(SearchFilterBarTest, PillsGrowInFromAndShrinkOutToAScaleOf085WhileTheyFade) {
    // The constructor set the duration to zero, so it has to be restored before the first query,
    // or the pill would appear without a fade to look at.
    bar.setFadeMilliseconds(defaultFadeMilliseconds);
    f.model().search().setQuery("@chrome hello");
    ASSERT_EQ(bar.pills().size(), 1);
    FilterPill* entering = bar.pills().first();
    EXPECT_TRUE(isFading(*entering));
    EXPECT_FALSE(entering->isHidden());
    // No events are processed between the query and this line, so what is read is the very start
    // of the fade.
    const FadeState start = fadeState(*entering);
    EXPECT_EQ(start.opacity, 0);
    EXPECT_EQ(start.scale, 0.85);
    EXPECT_EQ(start.drop, 0);

    f.model().search().setQuery("hello");
    // A pill leaves pills() as soon as its filter is gone, while its widget lives on for the fade.
    // That is why the widget is looked up among the bar's children below.
    EXPECT_TRUE(bar.pills().isEmpty());
    // The leaving pill stays in place, no longer clickable, until it has gone.
    ASSERT_EQ(bar.findChildren<FilterPill*>().size(), 1);
    EXPECT_EQ(bar.findChildren<FilterPill*>().first(), entering);
    EXPECT_TRUE(isFading(*entering));
    EXPECT_FALSE(entering->isEnabled());
    EXPECT_EQ(bar.layout()->indexOf(entering), 0);
    EXPECT_EQ(fadeState(*entering).opacity, 1) << "it leaves from where it stood";
}

TEST_F(SearchFilterBarTest, WithoutTransitionsARemovedPillIsGoneAtOnce) {
    f.model().search().setQuery("@chrome @slack hello");
    // The pointer is kept to show that the widget is reused: Slack moves from index 1 to index 0
    // when Chrome goes, and must still be the same object.
    FilterPill* slack = bar.pills().at(1);
    f.model().search().setQuery("@slack hello");
    ASSERT_EQ(bar.pills(), QList<FilterPill*>{slack});
    // A removed pill may still be a child of the bar here. If so it must be hidden and out of the
    // layout; the loop passes as well when it has already been deleted.
    for (FilterPill* pill : bar.findChildren<FilterPill*>()) {
        if (pill == slack) continue;
        EXPECT_TRUE(pill->isHidden());
        EXPECT_EQ(bar.layout()->indexOf(pill), -1);
    }
    EXPECT_EQ(fadeState(*slack).opacity, 1);
    EXPECT_EQ(fadeState(*slack).scale, 1);
}

TEST_F(SearchFilterBarTest, OnePillPerFilterInTheModelsOrder) {
    f.model().search().setQuery("@chrome @slack hello");
    EXPECT_EQ(pillLabels(), (QStringList{"Chrome", "Slack"}));
    EXPECT_GT(bar.sizeHint().width(), 0);
    f.model().search().setQuery("@chrome @slack yesterday");
    ASSERT_EQ(bar.pills().size(), 3);
    EXPECT_EQ(bar.pills().at(2)->pill().kind, SearchFilterPill::Kind::date);
}

TEST_F(SearchFilterBarTest, APillsLookAndTooltipFollowItsKindAndMatch) {
    // One query yields four different cases: an application with an icon, one without, one that
    // matches nothing, and a date. The table below follows the same order. An empty symbol means
    // that the application's own icon is used.
    f.model().search().setQuery("@chrome @slack @zzz yesterday");
    ASSERT_EQ(bar.pills().size(), 4);
    struct {
        QString symbol;
        double fill;
        QString tooltip;
    } expected[] = {
        {"", 0.14, "Only items copied in Chrome"},
        {"app.dashed", 0.14, "Only items copied in Slack"},
        {"app.dashed", 0.06, "No copies from an app matching “zzz” yet"},
        {"calendar", 0.14, ""},
    };
    for (int i = 0; i < 4; ++i) {
        const SearchFilterPill& pill = bar.pills().at(i)->pill();
        EXPECT_EQ(FilterPill::symbolFor(pill, f.appIcons), expected[i].symbol) << i;
        EXPECT_DOUBLE_EQ(FilterPill::fillOpacity(pill), expected[i].fill) << i;
        // The date's tooltip depends on its label, so the table leaves it empty and it is checked
        // after the loop.
        if (!expected[i].tooltip.isEmpty()) {
            EXPECT_EQ(bar.pills().at(i)->toolTip(), expected[i].tooltip) << i;
        }
        EXPECT_EQ(bar.pills().at(i)->removeButton().accessibleName(), "Remove " + pill.label + " filter");
    }
    EXPECT_FALSE(bar.pills().at(2)->pill().matched);

    // The label starts with a capital but stands mid-sentence in the tooltip, so it is lowercased
    // there: a label "Yesterday" would end the tooltip with "used yesterday".
    const SearchFilterPill& date = bar.pills().at(3)->pill();
    ASSERT_TRUE(date.label.at(0).isUpper()) << date.label.toStdString();
    EXPECT_EQ(bar.pills().at(3)->toolTip(), "Only items copied or used " + date.label.toLower());
    // The comparisons above only match names as strings. This makes sure that the names also
    // resolve to symbols that can be drawn.
    for (const QString symbol : {"app.dashed", "calendar", "xmark"}) EXPECT_TRUE(symbols::exists(symbol));
}

TEST_F(SearchFilterBarTest, AnUnmatchedPillIsStruckThroughOnTheFainterFill) {
    f.model().search().setQuery("@zzz");
    ASSERT_EQ(bar.pills().size(), 1);
    FilterPill& pill = *bar.pills().first();
    // The bar is never shown in this test, so the pill is given its size by hand before it is
    // painted into an image.
    pill.resize(pill.sizeHint());
    const QImage image = pill.grab().toImage();
    // Across the middle of the label, one row is the strike line: darker
    // than the rows just above the text.
    const int x = FilterPill::leadingInset + FilterPill::symbolSide + FilterPill::spacing + 1;
    // Seven rows around the middle are scanned, from three above to three below. A row counts as
    // the strike line when all three neighbouring pixels from x on have a lightness under 200, so
    // a single dark pixel is not enough.
    bool struck = false;
    for (int y = pill.height() / 2 - 3; y <= pill.height() / 2 + 3; ++y) {
        int dark = 0;
        for (int dx = 0; dx < 3; ++dx) dark += image.pixelColor(x + dx, y).lightness() < 200;
        struck = struck || dark == 3;
    }
    EXPECT_TRUE(struck);
}

TEST_F(SearchFilterBarTest, TheCrossRemovesOnlyThatFilter) {
    f.model().search().setQuery("@chrome @slack yesterday");
    // The click lands on the centre of the button, so the bar is sized and shown first to give the
    // pills and their crosses real positions.
    bar.resize(bar.sizeHint());
    bar.show();
    ASSERT_EQ(bar.pills().size(), 3);
    FilterPill* slack = bar.pills().at(1);
    FilterPill* chrome = bar.pills().at(0);
    QTest::mouseClick(&slack->removeButton(), Qt::LeftButton);
    // Chrome and the date remain. The date is covered by the count alone, so the test does not
    // depend on the wording of its label.
    EXPECT_EQ(pillLabels().size(), 2);
    EXPECT_EQ(pillLabels().first(), "Chrome");
    EXPECT_FALSE(f.model().search().query().contains("@slack"));
    EXPECT_TRUE(f.model().search().query().contains("@chrome"));
    EXPECT_EQ(bar.pills().first(), chrome) << "a pill that stays keeps its widget";
}

TEST_F(SearchFilterBarTest, TheCompletionHintOffersTheApplicationForTab) {
    // "chr" is the beginning of a known name but not the whole of it, which is the state that
    // offers a completion. Once "@chrome" is typed in full, further down, the hint goes and the
    // pill takes its place.
    f.model().search().setQuery("@chr");
    ASSERT_TRUE(f.model().search().appCompletion());
    AppCompletionHint* hint = bar.completionHint();
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->completion().name, "Chrome");
    EXPECT_TRUE(hint->showsIcon());
    EXPECT_EQ(hint->toolTip(), "Press Tab to filter by Chrome");
    EXPECT_EQ(hint->accessibleName(), "Press Tab to filter by Chrome");
    EXPECT_TRUE(bar.pills().isEmpty()) << "the word being typed has no pill yet";

    // Slack has no icon in the fake workspace, so its hint must do without one, and the Chrome
    // icon of the previous hint must not linger.
    f.model().search().setQuery("@sla");
    ASSERT_NE(bar.completionHint(), nullptr);
    EXPECT_FALSE(bar.completionHint()->showsIcon());
    EXPECT_EQ(bar.completionHint()->completion().name, "Slack");

    f.model().search().setQuery("@chrome");
    EXPECT_EQ(bar.completionHint(), nullptr);
    EXPECT_EQ(pillLabels(), QStringList{"Chrome"});
}

}  // namespace
}  // namespace palettetest
