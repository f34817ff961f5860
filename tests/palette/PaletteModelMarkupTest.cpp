#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

#include "markup/MarkupEditor.h"
#include "support/qt/PaletteFixture.h"

using namespace palettetest;

namespace {

struct Marking : PaletteFixture {
    explicit Marking(std::optional<std::int64_t> pointWidth = 8) {
        auto item = addImage("shot");
        if (pointWidth != 8) {
            item.imageWidth = pointWidth;
            history().deleteItems({item.id});
            item = history().recordItem(item).item;
        }
        show();
        model().markupSession().open(item);
    }
    MarkupEditor& editor() { return *model().markupSession().editor(); }
    void addMark() {
        Mark mark;
        mark.id = "m1";
        mark.rect = QRectF(10, 10, 4, 4);
        editor().add(mark);
    }
};

}  // namespace

TEST(PaletteModelMarkupTest, OpeningNeedsAReadableImage) {
    PaletteFixture f;
    const auto text = f.addText("not an image");
    f.model().markupSession().open(text);
    EXPECT_FALSE(f.model().markupSession().editor());
    EXPECT_FALSE(f.model().status().toast());
    auto broken = f.addImage("gone");
    QFile::remove(f.images->pathOf("gone.png"));
    f.model().markupSession().open(broken);
    EXPECT_FALSE(f.model().markupSession().editor());
    EXPECT_EQ(f.model().status().toast(), QString("Couldn't open this image"));
}

TEST(PaletteModelMarkupTest, AnImageShownBlurredIsMarkedUpBlurred) {
    PaletteFixture f;
    const auto item = f.addImage("shot");
    QImage blurred(8, 6, QImage::Format_RGB32);
    blurred.fill(Qt::blue);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    blurred.save(&buffer, "PNG");
    f.images->setSensitive(png, item);
    f.model().markupSession().open(item);
    ASSERT_TRUE(f.model().markupSession().editor());
    EXPECT_EQ(f.model().markupSession().editor()->document().image().pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_EQ(f.model().markupSession().editor()->document().source()->id, item.id);
}

TEST(PaletteModelMarkupTest, NudgesFollowThePixelsPerPoint) {
    const struct {
        std::optional<std::int64_t> pointWidth;
        const char* key;
        QPointF moved;
    } cases[] = {
        {4, "left", {8, 10}},       {4, "shift+down", {10, 30}}, {0, "right", {12, 10}},
        {0, "shift+up", {10, -10}}, {8, "up", {10, 9}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        Marking f(c.pointWidth);
        f.addMark();
        EXPECT_TRUE(f.press(c.key));
        EXPECT_EQ(f.editor().selectedMark()->rect.topLeft(), c.moved);
        f.press("ctrl+z");
        EXPECT_EQ(f.editor().selectedMark()->rect.topLeft(), QPointF(10, 10));
    }
}

TEST(PaletteModelMarkupTest, EscapeStepsBackOneThingAtATime) {
    Marking f;
    f.editor().setTool(MarkupTool::crop);
    f.press("escape");
    EXPECT_EQ(f.editor().tool(), MarkupTool::arrow);
    f.addMark();
    f.press("escape");
    EXPECT_FALSE(f.editor().selectedID());
    f.press("escape");  // edits: the first Escape only arms the discard
    EXPECT_TRUE(f.editor().confirmingDiscard());
    f.settle(2.5);
    EXPECT_FALSE(f.editor().confirmingDiscard());
    f.press("escape");
    f.settle(1);
    f.press("escape");
    EXPECT_FALSE(f.model().markupSession().editor());
    EXPECT_FALSE(f.model().overlay());

    Marking g;
    g.press("escape");  // no edits: closes at once
    EXPECT_FALSE(g.model().markupSession().editor());
}

TEST(PaletteModelMarkupTest, FinishingPastesOnlyWhenItMay) {
    const struct {
        const char* key;
        bool trusted, autoPaste, paste;
    } cases[] = {
        {"return", true, true, true},  {"return", false, true, false}, {"return", true, false, false},
        {"ctrl+s", true, true, false}, {"ctrl+c", true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        PaletteFixture f;
        const auto item = f.addImage("shot");
        f.desktop.trusted = c.trusted;
        f.prefs.set(pref::autoPaste, c.autoPaste);
        f.show();
        f.model().markupSession().open(item);
        EXPECT_TRUE(f.press(c.key));
        ASSERT_EQ(f.commandNames(), QStringList({"markupDone"}));
        const auto& done = std::get<command::MarkupDone>(f.commands[0]);
        EXPECT_EQ(done.paste, c.paste);
        EXPECT_EQ(done.source->id, item.id);
        EXPECT_TRUE(QImage::fromData(done.png).size() == QSize(8, 6));
        EXPECT_FALSE(f.model().markupSession().editor());
        EXPECT_FALSE(f.model().overlay());
        EXPECT_EQ(f.timeSaved.count(TimeSavedTracker::Event::markup), 1);
    }
}

TEST(PaletteModelMarkupTest, KeysWhileTypingALabelGoToTheLabel) {
    Marking f;
    Mark label;
    label.id = "t1";
    label.kind = Mark::Kind::text;
    f.editor().add(label);
    f.editor().beginTextEditing("t1");
    f.editor().setTextDraft("Hi");
    EXPECT_FALSE(f.press("v"));
    EXPECT_FALSE(f.press("ctrl+z"));
    EXPECT_FALSE(f.press("shift+return"));
    EXPECT_FALSE(f.press("alt+return"));
    EXPECT_EQ(f.editor().tool(), MarkupTool::arrow);
    EXPECT_TRUE(f.press("return"));
    EXPECT_FALSE(f.editor().editingTextID());
    EXPECT_EQ(f.editor().document().marks().first().text, "Hi");
}

TEST(PaletteModelMarkupTest, LettersAndDigitsPickToolsAndColours) {
    Marking f;
    f.addMark();
    EXPECT_TRUE(f.press("b"));
    EXPECT_EQ(f.editor().tool(), MarkupTool::blur);
    EXPECT_TRUE(f.press("v"));
    EXPECT_EQ(f.editor().tool(), MarkupTool::select);
    EXPECT_TRUE(f.press("4"));
    EXPECT_EQ(f.editor().color(), MarkupColor::blue);
    EXPECT_EQ(f.editor().selectedMark()->color, MarkupColor::blue);
    EXPECT_TRUE(f.press("7"));
    EXPECT_TRUE(f.press("0"));
    EXPECT_TRUE(f.press("q"));
    EXPECT_EQ(f.editor().color(), MarkupColor::blue);
    EXPECT_EQ(f.editor().tool(), MarkupTool::select);
    EXPECT_TRUE(f.press("delete"));
    EXPECT_TRUE(f.editor().document().marks().isEmpty());
    EXPECT_TRUE(f.press("ctrl+z"));
    EXPECT_EQ(f.editor().document().marks().size(), 1);
    EXPECT_TRUE(f.press("ctrl+shift+z"));
    EXPECT_TRUE(f.editor().document().marks().isEmpty());
    EXPECT_TRUE(f.press("ctrl+w"));
    EXPECT_EQ(f.commandNames(), QStringList({"hide"}));
    EXPECT_TRUE(f.model().markupSession().editor());  // the document waits behind the hidden panel
    EXPECT_TRUE(f.press("ctrl+k"));                   // other Command keys are swallowed
}
