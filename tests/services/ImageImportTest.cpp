/*
 * Runs one image import twice against the same repository and folder, first with too little room
 * for its file and then without that limit. Recording the item, recognizing its text and calling
 * back all depend on the file being written, so the first run must leave no trace but a log line.
 * Anything it left behind would show in the second run's counts.
 */
#include "platform/fake/InlineWorkQueues.h"
#include "services/ImageImport.h"

#include "MarrowdeckCore/History/HistoryRepository.h"
#include "MarrowdeckCore/History/SearchScope.h"
#include "platform/fake/FakeTextRecognizer.h"
#include "services/ImageStore.h"
#include "services/ImageTestData.h"
#include "support/FileSizeLimit.h"
#include "support/qt/LogCapture.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QTemporaryDir>

namespace stashwell {
namespace {

using marrowdeck::ClipboardItem;

class ImageImportTest : public ::testing::Test {
protected:
    // An empty search over the whole scope lists the recorded items, up to 100.
    std::vector<ClipboardItem> items() const {
        return repository->searchText("", marrowdeck::SearchScope::all(), 100);
    }
    // Hidden files are included because the store writes to temporary files whose names begin with
    // a dot; a leftover one would show here.
    QStringList imageFiles() const { return QDir(images.directory()).entryList(QDir::Files | QDir::Hidden); }

    QTemporaryDir root;
    FakeTextRecognizer recognizer;
    InlineWorkQueue recognition;
    ImageStore images{root.filePath("Images"), recognizer, recognition};
    std::shared_ptr<marrowdeck::HistoryRepository> repository =
        std::make_shared<marrowdeck::HistoryRepository>(std::make_shared<marrowdeck::HistoryDatabase>());
};

TEST_F(ImageImportTest, AnImageThatCannotBeWrittenIsNotRecorded) {
    testsupport::LogCapture log;
    // Stays empty unless the import calls back.
    std::optional<ClipboardItem> completed;
    const ImageImport import{testimage::encoded(120, 80, "PNG"),
                             "png",
                             std::nullopt,
                             marrowdeck::ItemSource::clipboard,
                             {},
                             {},
                             true,
                             [&](const ClipboardItem& item) { completed = item; }};
    {
        // A PNG's signature and header chunk alone take 8 + 25 = 33 bytes, so the write fails
        // partway. The limit ends with the block, before the second run.
        const testsupport::FileSizeLimit limit(16);
        import.run(*repository, images, marrowdeck::Date{});
    }
    EXPECT_FALSE(completed.has_value());
    EXPECT_TRUE(items().empty());
    EXPECT_TRUE(imageFiles().isEmpty());
    EXPECT_EQ(recognizer.calls, 0);
    EXPECT_EQ(log.count("[capture] warning: could not write image file: write: File too large"), 1);

    // With room again the same image is stored: the failure left nothing in its way.
    import.run(*repository, images, marrowdeck::Date{});
    ASSERT_TRUE(completed.has_value());
    ASSERT_EQ(items().size(), 1u);
    // The item handed to the callback and the recorded one name the same file.
    EXPECT_EQ(items()[0].imageFile, completed->imageFile);
    // The image and its thumbnail.
    EXPECT_EQ(imageFiles().size(), 2);
}

}  // namespace
}  // namespace stashwell
