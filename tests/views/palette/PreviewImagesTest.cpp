#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "platform/WorkQueue.h"
#include "platform/fake/FakeClock.h"
#include "views/detail/PreviewImages.h"

using namespace stashwell;

namespace {

// Holds posted work until the test runs it, as a busy worker would.
struct HeldWorkQueue final : WorkQueue {
    void post(std::function<void()> work) override { works.push_back(std::move(work)); }
    void runAll() {
        auto taken = std::move(works);
        works.clear();
        for (auto& work : taken) work();
    }
    std::vector<std::function<void()>> works;
};

struct PreviewImagesTest : ::testing::Test {
    QString write(const QString& name, QSize size, const char* format = "PNG",
                  QImageIOHandler::Transformations turn = QImageIOHandler::TransformationNone) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        const QString path = dir.filePath(name);
        QImageWriter writer(path, format);
        writer.setTransformation(turn);
        EXPECT_TRUE(writer.write(image)) << writer.errorString().toStdString();
        return path;
    }
    QTemporaryDir dir;
    FakeClock clock;
    HeldWorkQueue work;
    QObject context;
    const QSize box{700, 420};
};

}  // namespace

TEST_F(PreviewImagesTest, DecodesAtTheSizeDrawnNeverLarger) {
    const struct {
        QSize image;
        QSize decoded;
    } cases[] = {
        {{10000, 10000}, {420, 420}}, {{4000, 1000}, {700, 175}},
        {{3000, 2000}, {630, 420}},   {{400, 300}, {400, 300}},  // smaller than the room: as it is
        {{700, 420}, {700, 420}},     {{20000, 1}, {700, 1}},    // never thinner than a pixel
    };
    for (const auto& c : cases)
        EXPECT_EQ(PreviewImages::decodedSize(c.image, box), c.decoded)
            << c.image.width() << "x" << c.image.height();

    EXPECT_EQ(PreviewImages::decode(write("wide.png", {4000, 1000}), box).size(), QSize(700, 175));
    EXPECT_EQ(PreviewImages::decode(write("wide.jpg", {4000, 1000}, "JPEG"), box).size(), QSize(700, 175));
    // A photo stored on its side is fitted as it is shown, upright.
    const QString turned = write("turned.jpg", {4000, 1000}, "JPEG", QImageIOHandler::TransformationRotate90);
    if (QImageReader(turned).transformation() == QImageIOHandler::TransformationRotate90) {
        EXPECT_EQ(PreviewImages::decode(turned, box).size(), QSize(105, 420));
    }
    EXPECT_TRUE(PreviewImages::decode(dir.filePath("missing.png"), box).isNull());
    EXPECT_FALSE(PreviewImages::isReadable(dir.filePath("missing.png")));
    EXPECT_TRUE(PreviewImages::isReadable(dir.filePath("wide.png")));
}

TEST_F(PreviewImagesTest, LoadsOffTheMainThreadOnceAndFromTheCacheAfter) {
    const QString path = write("big.png", {3000, 2000});
    std::vector<QSize> delivered;
    const auto collect = [&](const QImage& image) { delivered.push_back(image.size()); };
    PreviewImages::load(path, box, work, clock, &context, collect);
    PreviewImages::load(path, box, work, clock, &context, collect);  // the same picture: one decoding
    EXPECT_EQ(work.works.size(), 1u);
    EXPECT_TRUE(delivered.empty());  // the caller goes on; nothing decoded on its thread
    work.runAll();
    EXPECT_TRUE(delivered.empty());  // the picture comes back on the main thread
    clock.advance(0);
    EXPECT_EQ(delivered, (std::vector<QSize>{{630, 420}, {630, 420}}));

    PreviewImages::load(path, box, work, clock, &context, collect);
    EXPECT_TRUE(work.works.empty());  // from the cache, at once
    EXPECT_EQ(delivered.size(), 3u);
    EXPECT_TRUE(PreviewImages::cached(path, box));
    EXPECT_FALSE(PreviewImages::cached(path, QSize(1400, 840)));  // another room, another picture

    // A file written anew (a new blurred copy) is decoded anew.
    QImage other(3000, 2000, QImage::Format_RGB32);
    other.fill(Qt::white);
    ASSERT_TRUE(other.save(path, "PNG"));
    QFile(path).setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime);
    EXPECT_FALSE(PreviewImages::cached(path, box));
}

TEST_F(PreviewImagesTest, AnAnswerForAGoneViewIsDropped) {
    const QString path = write("late.png", {900, 900});
    int calls = 0;
    {
        QObject gone;
        PreviewImages::load(path, box, work, clock, &gone, [&](const QImage&) { ++calls; });
    }
    work.runAll();
    clock.advance(0);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(PreviewImages::cached(path, box));  // still there for the next view
}

TEST_F(PreviewImagesTest, TheCacheIsBoundedByBytes) {
    PreviewImages::clearCache();
    const QSize large(1400, 840);  // the room on a screen of two pixels per point
    for (int i = 0; i < 40; ++i) {
        const QString path = write(QStringLiteral("shot-%1.png").arg(i), {2800, 1680});
        PreviewImages::load(path, large, work, clock, &context, [](const QImage&) {});
        work.runAll();
        clock.advance(0);
        EXPECT_LE(PreviewImages::cachedBytes(), PreviewImages::cacheBytes);
    }
    EXPECT_GT(PreviewImages::cachedBytes(), PreviewImages::cacheBytes / 2);
}
