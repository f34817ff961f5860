#include <gtest/gtest.h>

#include <QImage>

#include "MarkupTestDocuments.h"
#include "markup/Mark.h"
#include "markup/MarkupEditor.h"

namespace stashwell {
namespace {

using markuptest::makeEditor;

TEST(MarkGeometryTest, TheTopmostMarkIsHit) {
    auto editor = makeEditor();
    const Mark lower = editor->add(Mark::box(QRectF(0, 0, 100, 100)));
    const Mark upper = editor->add(Mark::box(QRectF(50, 50, 100, 100)));
    EXPECT_EQ(editor->document().hitTest(QPointF(75, 75), 0)->id, upper.id);
    EXPECT_EQ(editor->document().hitTest(QPointF(25, 25), 0)->id, lower.id)
        << "a box is hit inside, not only on its outline";
    EXPECT_FALSE(editor->document().hitTest(QPointF(300, 300), 6));
}

TEST(MarkGeometryTest, AnArrowIsHitNearItsSegmentOnly) {
    auto editor = makeEditor();  // unit 3.53, a medium line 7.06 wide
    editor->add(Mark::arrow(QPointF(100, 100), QPointF(300, 100)));
    const struct {
        QPointF point;
        bool hit;
    } cases[] = {
        {{200, 110}, true},   // 10 beside the middle
        {{200, 114}, false},  // 14 beside it
        {{312, 100}, true},   // beyond the tip, 12 from it
        {{320, 100}, false},  // in line but 20 past the tip: measured to the tip
    };
    for (const auto& c : cases)
        EXPECT_EQ(editor->document().hitTest(c.point, 6).has_value(), c.hit)
            << c.point.x() << "," << c.point.y();
}

TEST(MarkGeometryTest, AOnePointStrokeHasBoundsButIsNeverHit) {
    auto editor = makeEditor();
    editor->add(Mark::highlight({QPointF(50, 50)}));
    EXPECT_FALSE(editor->document().hitTest(QPointF(50, 50), 6));
    const double half = editor->document().unit() * 9 / 2;
    EXPECT_EQ(editor->document().marks()[0].bounds(editor->document().unit()),
              QRectF(50 - half, 50 - half, 2 * half, 2 * half));
    EXPECT_EQ(Mark::highlight({}).bounds(3), QRectF());
    editor->add(Mark::highlight({QPointF(0, 200), QPointF(100, 200)}));
    EXPECT_TRUE(editor->document().hitTest(QPointF(50, 220), 6)) << "within half the width and the tolerance";
}

TEST(MarkGeometryTest, BoundsByKind) {
    const double unit = 3;
    EXPECT_EQ(Mark::arrow(QPointF(10, 50), QPointF(0, 20)).bounds(unit), QRectF(-18, 2, 46, 66));
    EXPECT_EQ(Mark::box(QRectF(100, 100, -40, -20)).bounds(unit), QRectF(60, 80, 40, 20));
    EXPECT_EQ(Mark::step(QPointF(30, 30), 1).bounds(unit), QRectF(12, 12, 36, 36));
    const QRectF empty = Mark::label(QPointF(5, 6), QString()).bounds(unit);
    const QRectF m = Mark::label(QPointF(5, 6), "M").bounds(unit);
    EXPECT_EQ(empty, m) << "an empty label measures as the letter M";
    EXPECT_EQ(empty.topLeft(), QPointF(5, 6));
    EXPECT_EQ(empty.width(), std::ceil(empty.width()));
    const QRectF twoLines = Mark::label(QPointF(5, 6), "M\nM").bounds(unit);
    EXPECT_GT(twoLines.height(), 1.8 * m.height()) << "every line counts";
}

TEST(MarkGeometryTest, HandlesOfABoxStartAtTheVisualTopLeft) {
    const auto handles = Mark::box(QRectF(100, 80, -50, -30)).handles();
    ASSERT_EQ(handles.size(), 4);
    EXPECT_EQ(handles[0], std::make_pair(MarkHandle::atCorner(0), QPointF(50, 50)));
    EXPECT_EQ(handles[2], std::make_pair(MarkHandle::atCorner(2), QPointF(100, 80)));
    const auto arrow = Mark::arrow(QPointF(1, 2), QPointF(3, 4)).handles();
    EXPECT_EQ(arrow, (QList<std::pair<MarkHandle, QPointF>>{{MarkHandle::atStart(), {1, 2}},
                                                            {MarkHandle::atEnd(), {3, 4}}}));
    EXPECT_TRUE(Mark::step(QPointF(), 1).handles().isEmpty());
    EXPECT_TRUE(Mark::highlight({QPointF(), QPointF(1, 1)}).handles().isEmpty());
}

TEST(MarkGeometryTest, ResizingACornerKeepsTheOppositeOneAndFlips) {
    const QRectF r(10, 10, 100, 50);
    EXPECT_EQ(resizedRect(r, 2, QPointF(60, 40)), QRectF(10, 10, 50, 30));
    EXPECT_EQ(resizedRect(r, 2, QPointF(0, 0)), QRectF(0, 0, 10, 10));
    EXPECT_EQ(resizedRect(r, 0, QPointF(0, 0)), QRectF(0, 0, 110, 60));
    EXPECT_EQ(resizedRect(r, 1, QPointF(200, 0)), QRectF(10, 0, 190, 60));
    EXPECT_EQ(resizedRect(r, 3, QPointF(0, 100)), QRectF(0, 10, 110, 90));
}

TEST(MarkGeometryTest, OffsetMovesEveryPointAndKeepsTheRest) {
    Mark stroke = Mark::highlight({QPointF(0, 0), QPointF(10, 5), QPointF(20, 0)});
    stroke.id = "s";
    const Mark moved = stroke.offsetBy(5, -3);
    EXPECT_EQ(moved.points, (QList<QPointF>{{5, -3}, {15, 2}, {25, -3}}));
    EXPECT_EQ(moved.id, "s");
    Mark label = Mark::label(QPointF(1, 1), "Hi");
    EXPECT_EQ(label.offsetBy(1, 2).point, QPointF(2, 3));
    EXPECT_EQ(label.offsetBy(1, 2).text, "Hi");
    EXPECT_EQ(Mark::arrow({0, 0}, {1, 1}).offsetBy(2, 2).end, QPointF(3, 3));
}

}  // namespace
}  // namespace stashwell
