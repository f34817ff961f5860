#include "markup/MarkupSamples.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include "MarkupGolden.h"
#include "markup/MarkupPicture.h"

namespace stashwell {
namespace {

TEST(MarkupSamplesTest, TheGuideExampleHasABorderAndANoteInIt) {
    auto doc = makeGuideSampleDocument(1200, 720);
    EXPECT_DOUBLE_EQ(doc->border(), 144);
    EXPECT_NEAR(doc->unit(), 3.53, 0.01);
    ASSERT_EQ(doc->marks().size(), 6);
    const Mark& note = doc->marks().last();
    EXPECT_EQ(note.kind, Mark::Kind::text);
    EXPECT_EQ(note.color, MarkupColor::black);
    EXPECT_NEAR(note.point.y(), -93.2, 0.05);
    EXPECT_TRUE(doc->undoStack().isEmpty());
    EXPECT_TRUE(doc->redoStack().isEmpty());
    EXPECT_EQ(MarkupPicture(*doc).renderImage().size(), QSize(1488, 1008));
}

TEST(MarkupSamplesTest, TheGuideExampleLooksTheSame) {
    auto doc = makeGuideSampleDocument(600, 360);
    MarkupPicture picture(*doc);
    picture.redactions().setNoise([] { return 0.5; });
    markuptest::expectGolden(picture.renderImage(), QStringLiteral("guide-example"), 6);
}

// The made-up window is one of this desktop: a plain grey title bar, not
// the Mac's red, amber and green buttons.
TEST(MarkupSamplesTest, TheSampleWindowHasAPlainTitleBar) {
    const QImage sample = makeSampleScreenshot(600, 360);
    int coloured = 0;
    for (int y = 0; y < int(0.11 * sample.height()); ++y)
        for (int x = 0; x < sample.width(); ++x)
            if (QColor(sample.pixel(x, y)).hsvSaturation() > 40) ++coloured;
    EXPECT_EQ(coloured, 0);
}

TEST(MarkupSamplesTest, ToolSamplesHaveTheirMarksAndFocus) {
    const ToolSample select = makeToolSample(MarkupTool::select);
    ASSERT_TRUE(select.focus);
    EXPECT_NEAR(select.focus->x(), 0.27, 5e-5);
    EXPECT_NEAR(select.focus->y(), 0.6156, 5e-5);
    EXPECT_NEAR(select.focus->width(), 0.32, 5e-5);
    EXPECT_NEAR(select.focus->height(), 0.2089, 5e-5);
    EXPECT_EQ(select.document->marks()[0].rect, QRectF(170, 229.6, 176, 59.2));

    const ToolSample crop = makeToolSample(MarkupTool::crop);
    EXPECT_FALSE(crop.document->hasEdits());
    EXPECT_EQ(crop.focus, QRectF(0.24, 0.15, 0.66, 0.72));
    EXPECT_EQ(makeToolSample(MarkupTool::blur).document->marks()[0].rect, QRectF(174, 162.6, 228, 38.4));
    EXPECT_EQ(makeToolSample(MarkupTool::number).document->nextStepNumber(), 4);
    EXPECT_FALSE(makeToolSample(MarkupTool::arrow).focus);
}

TEST(MarkupSamplesTest, SamplesMadeTwiceDifferOnlyInIds) {
    for (MarkupTool tool : allMarkupTools()) {
        QList<Mark> first = makeToolSample(tool).document->marks(),
                    second = makeToolSample(tool).document->marks();
        ASSERT_EQ(first.size(), second.size());
        for (qsizetype i = 0; i < first.size(); ++i) {
            EXPECT_NE(first[i].id, second[i].id);
            second[i].id = first[i].id;
        }
        EXPECT_EQ(first, second) << markupToolRawValue(tool).toStdString();
    }
}

}  // namespace
}  // namespace stashwell
