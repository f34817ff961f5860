/*
 * Takes an image store through writing, reading, blurring, deleting and sweeping with real files
 * in a temporary folder. An accepted image gets a generated name and a thumbnail, and both are
 * spared by the sweep until they are released, which gives the caller time to record them. A
 * blurred copy lies in a separate folder under the original's name and stands in for it in reads
 * as long as it exists. Refused input and failed writes both surface as ImageStoreError, told
 * apart by its kind, and must leave no partial file.
 */
#include "services/ImageStore.h"

#include "platform/fake/FakeTextRecognizer.h"
#include "services/ImageStoreError.h"
#include "services/ImageTestData.h"
#include "support/FileSizeLimit.h"

#include <gtest/gtest.h>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <functional>

namespace stashwell {
namespace {

using marrowdeck::ClipboardItem;

class ImageStoreTest : public ::testing::Test {
protected:
    // Neither level of this path exists in the fresh temporary directory, so the store has to
    // create its folders itself.
    ImageStoreTest() : store(root.filePath(QStringLiteral("Stashwell/Images")), recognizer) {}

    // Fills in just the type and the file names, which is what the store goes by when it reads an
    // item.
    ClipboardItem itemFor(const ImageStore::SavedImage& saved) {
        ClipboardItem item;
        item.contentType = marrowdeck::ContentType::image;
        item.imageFile = saved.file.toStdString();
        if (saved.thumbFile) item.thumbFile = saved.thumbFile->toStdString();
        return item;
    }
    // Hidden files are listed too, so that a temporary file left by a failed write is noticed.
    QStringList imageFiles() const { return QDir(store.directory()).entryList(QDir::Files | QDir::Hidden); }
    QStringList sensitiveFiles() const {
        return QDir(store.sensitiveDirectory()).entryList(QDir::Files | QDir::Hidden);
    }

    QTemporaryDir root;
    FakeTextRecognizer recognizer;
    ImageStore store;
};

TEST_F(ImageStoreTest, StoresPrivateFilesWithAThumbnail) {
    const auto saved = store.store(testimage::encoded(800, 400, "PNG"));
    EXPECT_TRUE(saved.file.endsWith(".png"));
    // A UUID with its hyphens is 36 characters long, and ".png" adds 4.
    EXPECT_EQ(saved.file.size(), 36 + 4);
    // Upper-casing the name and restoring the extension changes nothing, so the generated part is
    // upper case.
    EXPECT_EQ(saved.file, saved.file.toUpper().replace("PNG", "png"));
    EXPECT_EQ(saved.width, 800);
    EXPECT_EQ(saved.height, 400);
    EXPECT_EQ(saved.byteSize, QFileInfo(store.pathOf(saved.file)).size());
    ASSERT_TRUE(saved.thumbFile.has_value());
    EXPECT_EQ(*saved.thumbFile, saved.file.chopped(4) + "_thumb.png");
    // The longer side is brought down to 360: 800 × 0.45 = 360 and 400 × 0.45 = 180.
    EXPECT_EQ(QImage(store.pathOf(*saved.thumbFile)).size(), QSize(360, 180));
    // Qt reports the owner's rights a second time as the current user's, so both pairs are needed
    // for an exact match with a file that its owner alone can read and write.
    const auto privateFile = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;
    EXPECT_EQ(QFile::permissions(store.pathOf(saved.file)), privateFile);
    EXPECT_EQ(QFile::permissions(store.pathOf(*saved.thumbFile)), privateFile);
    for (const QString& folder : {store.directory(), store.sensitiveDirectory()})
        EXPECT_EQ(QFile::permissions(folder) & (QFile::ReadGroup | QFile::ReadOther | QFile::ExeOther), 0);
    // The same bytes stored again get a file of their own.
    EXPECT_NE(store.store(testimage::encoded(800, 400, "PNG")).file, saved.file);
}

TEST_F(ImageStoreTest, ChoosesTheExtensionFromTheAcceptedList) {
    // A preferred extension outside the accepted list is ignored and the image's format decides:
    // "exe" with JPEG data gives jpg. Formats without an accepted extension of their own, here
    // TIFF and BMP, end up as png. The preference could otherwise put a path such as "../../x"
    // into the file name.
    struct Case {
        const char* format;
        std::optional<QString> preferred;
        QString extension;
    } cases[] = {{"PNG", std::nullopt, "png"},          {"JPEG", QStringLiteral("jpg"), "jpg"},
                 {"JPEG", std::nullopt, "jpg"},         {"TIFF", QStringLiteral("tiff"), "png"},
                 {"BMP", std::nullopt, "png"},          {"PNG", QStringLiteral("../../x"), "png"},
                 {"JPEG", QStringLiteral("exe"), "jpg"}};
    for (const Case& c : cases) {
        const auto saved = store.store(testimage::encoded(20, 10, c.format), c.preferred);
        EXPECT_EQ(QFileInfo(saved.file).suffix(), c.extension) << c.format;
        EXPECT_EQ(QImage(store.pathOf(saved.file)).size(), QSize(20, 10)) << c.format;
        if (c.extension == "png") {
            EXPECT_TRUE(QFile(store.pathOf(saved.file)).open(QIODevice::ReadOnly));
        }
    }
}

TEST_F(ImageStoreTest, RefusesWhatIsNoImageOrTooLargeOrDamaged) {
    const QByteArray png = testimage::encoded(200, 100, "PNG");
    QByteArray damaged = png;
    // Inverts every seventh byte, starting behind the chunk's type and its first four data bytes
    // and stopping before the closing 12-byte IEND chunk. The header stays readable, so the damage
    // shows only when the pixels are decoded.
    for (qsizetype i = damaged.indexOf("IDAT") + 8; i < damaged.size() - 16; i += 7)
        damaged[i] = char(~damaged[i]);
    // The size is judged from the header before the pixels are decoded. A bare header for 10,001 ×
    // 10,000 = 100,010,000 pixels is therefore too large, while one for 100 × 100 passes that
    // check and then fails as no image. A size of zero is reported as too large as well.
    struct Case {
        const char* what;
        QByteArray data;
        ImageStoreError::Kind kind;
    } cases[] = {
        {"text", QByteArray("hello, not an image"), ImageStoreError::Kind::notAnImage},
        {"nothing", QByteArray(), ImageStoreError::Kind::notAnImage},
        {"one pixel too many", testimage::pngHeader(10'001, 10'000), ImageStoreError::Kind::tooLarge},
        {"a billion pixels", testimage::pngHeader(40'000, 25'000), ImageStoreError::Kind::tooLarge},
        {"no pixels", testimage::pngHeader(0, 0), ImageStoreError::Kind::tooLarge},
        {"header without pixels", testimage::pngHeader(100, 100), ImageStoreError::Kind::notAnImage},
        {"truncated png", png.left(png.size() / 2), ImageStoreError::Kind::notAnImage},
        {"damaged png", damaged, ImageStoreError::Kind::notAnImage}};
    for (const Case& c : cases) {
        try {
            store.store(c.data);
            ADD_FAILURE() << "stored " << c.what;
        } catch (const ImageStoreError& error) {
            EXPECT_EQ(error.kind(), c.kind) << c.what;
        }
    }
    EXPECT_TRUE(imageFiles().isEmpty());
    // The largest size is still taken.
    QImage largest(10'000, 10'000, QImage::Format_Mono);
    // At one bit per pixel the image takes about 12.5 MB here, where 32 bits per pixel would take
    // 400 MB.
    largest.fill(1);
    QByteArray largestPng;
    QBuffer buffer(&largestPng);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(largest.save(&buffer, "PNG"));
    const auto saved = store.store(largestPng);
    // 10,000 × 10,000 is exactly the limit, so the limit itself is allowed.
    EXPECT_EQ(saved.width * saved.height, ImageStore::maxPixels);
    ASSERT_TRUE(saved.thumbFile.has_value());
    EXPECT_EQ(QImage(store.pathOf(*saved.thumbFile)).size(), QSize(360, 360));
}

TEST_F(ImageStoreTest, BlurredCopiesReplaceTheOriginalInEveryRead) {
    const auto saved = store.store(testimage::encoded(40, 20, "JPEG", Qt::blue));
    const ClipboardItem item = itemFor(saved);
    EXPECT_EQ(store.fileExtension(item), "jpg");
    // JPEG is lossy, so the colour is checked against a threshold and not for equality.
    EXPECT_GT(store.thumbnail(item).pixelColor(5, 5).blue(), 200);
    EXPECT_GT(store.image(item).pixelColor(5, 5).blue(), 200);

    // The original has just been read as image and thumbnail. The reads below must return the red
    // copy even if the blue one was kept decoded.
    store.setSensitive(testimage::encoded(40, 20, "PNG", Qt::red), item);
    EXPECT_TRUE(store.hasBlurredCopy(item));
    EXPECT_EQ(store.fileExtension(item), "png");
    // The copy keeps the original's file name, .jpg included, though its data is PNG;
    // fileExtension goes by the copy's data.
    EXPECT_EQ(store.fileURL(item), store.sensitiveDirectory() + "/" + saved.file);
    EXPECT_GT(store.image(item).pixelColor(5, 5).red(), 200);
    EXPECT_GT(store.thumbnail(item).pixelColor(5, 5).red(), 200);

    // Passing no data removes the copy, and the original shows again.
    store.setSensitive(std::nullopt, item);
    EXPECT_FALSE(store.hasBlurredCopy(item));
    EXPECT_GT(store.image(item).pixelColor(5, 5).blue(), 200);
    store.setSensitive(std::nullopt, item);  // removing a missing copy is fine
    EXPECT_FALSE(store.hasBlurredCopy(item));

    // A new store finds the blurred copies on disk.
    store.setSensitive(testimage::encoded(4, 4, "PNG"), item);
    // A hidden file in the folder must not be taken for the blurred copy of an item that happens
    // to have its name.
    QFile(store.sensitiveDirectory() + "/.DS_Store").open(QIODevice::WriteOnly);
    ImageStore reopened(store.directory(), recognizer);
    EXPECT_TRUE(reopened.hasBlurredCopy(item));
    ClipboardItem hidden;
    hidden.imageFile = ".DS_Store";
    EXPECT_FALSE(reopened.hasBlurredCopy(hidden));
}

// The full images kept decoded are counted by their bytes: a small one is
// kept, one that alone outweighs the cache is not.
TEST_F(ImageStoreTest, FullImagesAreKeptByTheirBytes) {
    // Decoded at four bytes per pixel this is 400 × 300 × 4 = 480,000 bytes, against 104,000,000
    // for the huge one.
    const auto small = store.store(testimage::encoded(400, 300, "PNG"));
    const auto huge = store.store(testimage::encoded(5200, 5000, "PNG"));  // 104 MB decoded
    for (const auto* saved : {&small, &huge}) ASSERT_FALSE(store.image(itemFor(*saved)).isNull());
    // With the files gone, an image that still comes back can only be one the store kept decoded.
    for (const auto* saved : {&small, &huge}) QFile::remove(store.pathOf(saved->file));
    EXPECT_EQ(store.image(itemFor(small)).size(), QSize(400, 300));
    EXPECT_TRUE(store.image(itemFor(huge)).isNull());
}

TEST_F(ImageStoreTest, AFullDiskFailsTheWriteAndLeavesNoPartOfAFile) {
    const auto saved = store.store(testimage::encoded(40, 20, "PNG", Qt::blue));
    const ClipboardItem item = itemFor(saved);
    store.setSensitive(testimage::encoded(40, 20, "PNG", Qt::red), item);
    const QString blurredPath = store.sensitiveDirectory() + "/" + saved.file;
    EXPECT_EQ(QFile::permissions(blurredPath),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    // The names are noted before the failing writes, to be compared with what is there afterwards.
    const QStringList images = imageFiles(), blurred = sensitiveFiles();
    {
        // Even a tiny PNG is longer than 16 bytes, so both writes begin and then fail.
        const testsupport::FileSizeLimit limit(16);
        // One write makes a new file, the other replaces a blurred copy that is in place.
        const std::function<void()> writes[] = {
            [&] { store.store(testimage::encoded(40, 20, "PNG")); },
            [&] { store.setSensitive(testimage::encoded(40, 20, "PNG", Qt::green), item); },
        };
        for (const auto& write : writes) {
            try {
                write();
                ADD_FAILURE() << "a write past the limit succeeded";
            } catch (const ImageStoreError& error) {
                EXPECT_EQ(error.kind(), ImageStoreError::Kind::writeFailed);
                EXPECT_EQ(error.reason(), "write: File too large");
            }
        }
    }
    EXPECT_EQ(imageFiles(), images);
    EXPECT_EQ(sensitiveFiles(), blurred);
    // The blurred copy in place is the one written before.
    EXPECT_TRUE(store.hasBlurredCopy(item));
    // Read from disk and not through the store, so a kept image can't hide a change. Red means
    // that the green replacement left the old copy intact.
    EXPECT_GT(QImage(blurredPath).pixelColor(5, 5).red(), 200);
}

TEST_F(ImageStoreTest, AnItemWithOnlyAThumbnailHasNoFullImage) {
    const auto saved = store.store(testimage::encoded(40, 20, "PNG"));
    ClipboardItem item;
    item.thumbFile = saved.thumbFile->toStdString();
    EXPECT_FALSE(store.thumbnail(item).isNull());
    EXPECT_TRUE(store.image(item).isNull());
    // With no full image to go by, the extension falls back to png, and there is no file to point
    // to.
    EXPECT_EQ(store.fileExtension(item), "png");
    EXPECT_FALSE(store.fileURL(item).has_value());
}

TEST_F(ImageStoreTest, DeleteFilesRemovesImagesThumbnailsAndBlurredCopies) {
    const auto saved = store.store(testimage::encoded(40, 20, "PNG"));
    const ClipboardItem item = itemFor(saved);
    store.setSensitive(testimage::encoded(4, 4, "PNG"), item);
    // The blurred copy isn't named in the list; it goes along with its original.
    store.deleteFiles({saved.file, *saved.thumbFile, QStringLiteral("../outside")});
    EXPECT_TRUE(imageFiles().isEmpty());
    EXPECT_FALSE(store.hasBlurredCopy(item));
    EXPECT_TRUE(QDir(store.sensitiveDirectory()).entryList(QDir::Files).isEmpty());
    // The image must not come back from those kept decoded either.
    EXPECT_TRUE(store.image(item).isNull());
}

TEST_F(ImageStoreTest, TheSweepKeepsReferencedHiddenAndUnrecordedFiles) {
    const auto kept = store.store(testimage::encoded(10, 10, "PNG"));
    // Once released, a file depends on the names handed to the sweep. "kept" is among them and
    // "orphan" is not.
    store.release(kept);
    const auto orphan = store.store(testimage::encoded(10, 10, "PNG"));
    store.release(orphan);
    // The blurred copy has to disappear together with its orphaned original.
    store.setSensitive(testimage::encoded(4, 4, "PNG"), itemFor(orphan));
    const auto inFlight = store.store(testimage::encoded(10, 10, "PNG"));  // written, not yet recorded
    QFile(store.pathOf(".keep")).open(QIODevice::WriteOnly);
    std::optional<ImageStore::SavedImage> duringSweep;

    // The callback supplies the names in use. The image stored inside it is already released and
    // missing from the returned set, yet it must survive: names read from the history can be older
    // than a file that appeared after the sweep began.
    store.sweepOrphans([&]() -> std::optional<QSet<QString>> {
        // An import writes and records while the sweep runs.
        duringSweep = store.store(testimage::encoded(10, 10, "PNG"));
        store.release(*duringSweep);
        return QSet<QString>{kept.file, *kept.thumbFile};
    });

    const QStringList left = imageFiles();
    for (const QString& name : {kept.file, *kept.thumbFile, inFlight.file, *inFlight.thumbFile,
                                duringSweep->file, *duringSweep->thumbFile, QStringLiteral(".keep")})
        EXPECT_TRUE(left.contains(name)) << name.toStdString();
    EXPECT_FALSE(left.contains(orphan.file));
    EXPECT_FALSE(left.contains(*orphan.thumbFile));
    EXPECT_FALSE(store.hasBlurredCopy(itemFor(orphan)));
    // Three images with their thumbnails make 6, and .keep is the seventh.
    EXPECT_EQ(left.size(), 7);

    // With the referenced names unknown, nothing goes.
    store.release(inFlight);
    // The release above leaves inFlight open to removal, so its survival is due to the missing
    // answer. No set means that the names are unknown, whereas an empty set means that nothing is
    // in use.
    store.sweepOrphans([] { return std::nullopt; });
    EXPECT_EQ(imageFiles().size(), 7);
}

// A write cut short by a kill leaves the writer's hidden temporary file; the
// sweep removes those, but not one being written now nor other hidden files.
TEST_F(ImageStoreTest, TheSweepRemovesTemporaryFilesOfWritesCutShort) {
    const auto writing = store.store(testimage::encoded(10, 10, "PNG"));  // not yet recorded
    const auto put = [](const QString& path) { QFile(path).open(QIODevice::WriteOnly); };
    // A temporary name is a dot, the first 32 characters of the image's name, a hyphen,
    // hexadecimal digits and ".tmp".
    const QString abandoned = ".3F2A9C1E-7B44-4D0A-9E55-0C1D2B3A-9c4e01f2a7b3d856.tmp";
    const QString abandonedBlur = ".0C1D2B3A-7B44-4D0A-9E55-3F2A9C1E-ff.tmp";
    // These 32 characters belong to an image not yet released, which marks the temporary file as
    // one still being written.
    const QString beingWritten = "." + writing.file.left(32) + "-1a2b.tmp";
    put(store.pathOf(abandoned));
    put(store.pathOf(beingWritten));
    put(store.pathOf(".keep"));
    put(store.sensitiveDirectory() + "/" + abandonedBlur);

    // The empty set says that no file is referenced, so the unreleased image survives through its
    // pending state alone.
    store.sweepOrphans([&]() -> std::optional<QSet<QString>> { return QSet<QString>{}; });

    const QStringList left = imageFiles();
    EXPECT_FALSE(left.contains(abandoned));
    EXPECT_TRUE(left.contains(beingWritten));
    EXPECT_TRUE(left.contains(".keep"));
    EXPECT_TRUE(left.contains(writing.file));
    EXPECT_TRUE(sensitiveFiles().isEmpty());
}

TEST_F(ImageStoreTest, RecognizesTextOfStoredImages) {
    // The lines are joined with a line break and the result is trimmed at both ends; the blanks
    // here sit at the outer edges.
    recognizer.setTexts({QStringLiteral("  first line"), QStringLiteral("second line  ")});
    const auto saved = store.store(testimage::encoded(100, 50, "PNG"));
    EXPECT_EQ(store.recognizeText(store.pathOf(saved.file)).result(),
              QStringLiteral("first line\nsecond line"));
    EXPECT_EQ(recognizer.lastSize(), QSize(100, 50));

    recognizer.setTexts({QStringLiteral("   ")});
    // Text made up of blanks counts as no text.
    EXPECT_FALSE(store.recognizeText(store.pathOf(saved.file)).result().has_value());

    // Noted so that the last check can show that neither of the two files below reached the
    // recognizer.
    const int calls = recognizer.calls;
    QFile big(root.filePath("big.png"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    // The header claims 8,000 × 5,001 = 40,008,000 pixels. That is well under the 100,000,000 the
    // store accepts, but recognition gives no text for it.
    big.write(testimage::pngHeader(8'000, 5'001));
    big.close();
    EXPECT_FALSE(store.recognizeText(big.fileName()).result().has_value());
    EXPECT_FALSE(store.recognizeText(root.filePath("missing.png")).result().has_value());
    EXPECT_EQ(recognizer.calls, calls);
}

}  // namespace
}  // namespace stashwell
