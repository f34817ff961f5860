#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QSignalSpy>

#include "support/qt/PaletteFixture.h"

using namespace palettetest;

namespace {

// An image large enough for the redactor, with text lines the fake
// recognizer reads from it.
ClipboardItem sensitiveImage(PaletteFixture& f, const QStringList& lines) {
    auto item = f.addImage("shot", "mail ann@example.org");
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(Qt::white);
    image.save(f.images->pathOf("shot.png"), "PNG");
    f.recognizer.setTexts(lines);
    return item;
}

}  // namespace

TEST(PaletteModelBlurTest, OnlyImagesWithAFileAreBlurred) {
    PaletteFixture f;
    const auto text = f.addText("text");
    f.model().sensitiveBlur().toggle(text);
    auto noFile = f.addImage("nofile");
    noFile.imageFile.reset();
    f.model().sensitiveBlur().toggle(noFile);
    EXPECT_FALSE(f.model().sensitiveBlur().busyID());
    EXPECT_EQ(f.recognizer.calls, 0);
    EXPECT_FALSE(f.model().status().toast());
}

TEST(PaletteModelBlurTest, BlurringPutsTheCopyOnTheClipboard) {
    const struct {
        QStringList lines;
        QString toast;
    } cases[] = {
        {{"write to ann@example.org"}, "Blurred 1 spot. The blurred copy is on your clipboard"},
        {{"ann@example.org", "bo@example.org", "carol@example.org"},
         "Blurred 3 spots. The blurred copy is on your clipboard"},
    };
    for (const auto& c : cases) {
        PaletteFixture f;
        const auto item = sensitiveImage(f, c.lines);
        f.show();
        f.model().sensitiveBlur().toggle(item);
        EXPECT_EQ(f.model().sensitiveBlur().busyID(), QString("shot"));
        f.model().sensitiveBlur().toggle(item);  // one at a time
        EXPECT_EQ(f.recognizer.calls, 1);
        f.settle();
        EXPECT_FALSE(f.model().sensitiveBlur().busyID());
        EXPECT_EQ(f.model().status().toast(), c.toast);
        EXPECT_EQ(f.commandNames(), QStringList({"putOnClipboard"}));
        EXPECT_EQ(f.model().sensitiveBlur().version(), 1);
        EXPECT_TRUE(f.images->hasBlurredCopy(item));
        EXPECT_EQ(f.model().sensitiveBlur().recognizedText(item), "mail ••••");
    }
}

TEST(PaletteModelBlurTest, ShowingTheOriginalAgain) {
    PaletteFixture f;
    const auto item = sensitiveImage(f, {"ann@example.org"});
    f.show();
    f.model().sensitiveBlur().toggle(item);
    f.settle();
    f.commands.clear();
    f.model().sensitiveBlur().toggle(item);
    EXPECT_FALSE(f.images->hasBlurredCopy(item));
    EXPECT_EQ(f.model().sensitiveBlur().version(), 2);
    EXPECT_EQ(f.model().status().toast(), QString("Showing the original again"));
    EXPECT_TRUE(f.commands.empty());
    EXPECT_EQ(f.model().sensitiveBlur().recognizedText(item), "mail ann@example.org");
}

TEST(PaletteModelBlurTest, NothingSensitiveFound) {
    PaletteFixture f;
    const auto item = sensitiveImage(f, {"just some words"});
    f.show();
    f.model().sensitiveBlur().toggle(item);
    f.settle();
    EXPECT_EQ(f.model().status().toast(),
              QString("Nothing sensitive found. Use Mark Up (Ctrl+D) to blur by hand"));
    EXPECT_EQ(f.model().sensitiveBlur().version(), 0);
    EXPECT_TRUE(f.commands.empty());
}

TEST(PaletteModelBlurTest, ACopyThatCannotBeWrittenOrRemovedIsReported) {
    PaletteFixture f;
    const auto item = sensitiveImage(f, {"ann@example.org"});
    f.show();
    // A file where the folder of blurred copies should be.
    QFile blocker(f.images->sensitiveDirectory());
    ASSERT_TRUE(QDir().rmpath(f.images->sensitiveDirectory()) ||
                !QDir(f.images->sensitiveDirectory()).exists());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    f.model().sensitiveBlur().toggle(item);
    f.settle();
    EXPECT_EQ(f.model().status().toast(), QString("Couldn't save the blurred copy"));
    EXPECT_TRUE(f.commands.empty());
    EXPECT_FALSE(f.images->hasBlurredCopy(item));
    QFile::remove(f.images->sensitiveDirectory());

    // A copy that cannot be removed (here a folder has taken its name) is
    // still shown, and the toast says so.
    PaletteFixture g;
    const auto shown = sensitiveImage(g, {"ann@example.org"});
    g.show();
    g.model().sensitiveBlur().toggle(shown);
    g.settle();
    ASSERT_TRUE(g.images->hasBlurredCopy(shown));
    const QString copy = g.images->sensitiveDirectory() + "/shot.png";
    ASSERT_TRUE(QFile::remove(copy));
    ASSERT_TRUE(QDir().mkpath(copy + "/inside"));
    g.model().sensitiveBlur().toggle(shown);
    EXPECT_EQ(g.model().status().toast(), QString("Couldn't show the original again"));
    EXPECT_TRUE(g.images->hasBlurredCopy(shown));
    EXPECT_EQ(g.model().sensitiveBlur().version(), 1);
    EXPECT_EQ(g.log.lines().filter("[palette] warning: can't remove a blurred copy").size(), 1);
}

TEST(PaletteModelBlurTest, TheBlurAnnouncesItsBusyItemAndVersionOnlyWhenTheyChange) {
    PaletteFixture f;
    const auto item = sensitiveImage(f, {"ann@example.org"});
    f.show();
    SensitiveBlur& blur = f.model().sensitiveBlur();
    QSignalSpy busy(&blur, &SensitiveBlur::busyIDChanged);
    QSignalSpy version(&blur, &SensitiveBlur::versionChanged);
    QSignalSpy modelVersion(&f.model().sensitiveBlur(), &SensitiveBlur::versionChanged);
    f.model().sensitiveBlur().toggle(item);
    f.model().sensitiveBlur().toggle(item);  // refused while busy: nothing changes
    EXPECT_EQ(busy.size(), 1);
    EXPECT_EQ(blur.busyID(), QString("shot"));
    EXPECT_TRUE(version.isEmpty());
    f.settle();
    EXPECT_EQ(busy.size(), 2);
    EXPECT_FALSE(blur.busyID());
    EXPECT_EQ(version.size(), 1);
    EXPECT_EQ(modelVersion.size(), 1);
    EXPECT_TRUE(blur.isBlurred(item));
    EXPECT_EQ(blur.recognizedText(item), "mail ••••");
}
