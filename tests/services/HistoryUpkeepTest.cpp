/*
 * Prunes and clears a history of real rows and real image files, and checks that the two stay in
 * step: files go with their rows, and stay when the database refuses to delete the rows. Time is
 * driven by a fake clock, where advancing by 0 lets work run that is already due and advancing by
 * pruneInterval brings the next round. An image recorded here accounts for two files, itself and
 * its thumbnail, which is where the expected file counts come from.
 */
#include "services/HistoryUpkeep.h"

#include "MarrowdeckCore/History/HistoryRepository.h"
#include "foundation/Preferences.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeTextRecognizer.h"
#include "platform/fake/FakeUserDefaults.h"
#include "platform/fake/InlineWorkQueues.h"
#include "services/ImageStore.h"
#include "services/ImageTestData.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace stashwell {
namespace {

using marrowdeck::ClipboardItem;

class HistoryUpkeepTest : public ::testing::Test {
protected:
    // The colour's name serves as id and content hash, so red becomes "#ff0000" and "i:#ff0000".
    // Items meant to be separate need different colours.
    ClipboardItem recordImage(QColor color, bool pinned = false) {
        ImageStore::SavedImage saved = images.store(testimage::encoded(20, 20, "PNG", color));
        // Ends the store's protection of the new files, so that from here on a sweep judges them
        // by whether a row refers to them.
        images.release(saved);
        ClipboardItem item;
        item.id = color.name().toStdString();
        item.contentType = marrowdeck::ContentType::image;
        item.imageFile = saved.file.toStdString();
        item.thumbFile = saved.thumbFile ? std::optional(saved.thumbFile->toStdString()) : std::nullopt;
        item.contentHash = "i:" + item.id;
        item.isPinned = pinned;
        // The growing offset makes a later call the newer item even when two calls fall into the
        // same instant. Pruning by count depends on that order.
        item.createdAt = item.lastUsedAt = std::chrono::system_clock::now() + std::chrono::seconds(++age_);
        return repository->recordItem(item).item;
    }
    QStringList imageFolder() const { return QDir(images.directory()).entryList(QDir::Files); }
    std::size_t itemCount() const { return std::size_t(repository->itemCount()); }
    // The database refuses every delete from now on.
    void refuseDeletes() {
        // The trigger aborts deletes on the item table, while inserts and reads go on as before.
        repository->database()->writer().write([](const marrowdeck::Connection& db) {
            db.execute("CREATE TRIGGER refuse BEFORE DELETE ON item BEGIN SELECT RAISE(ABORT, 'no'); END");
        });
    }

    // Members are built in this order and destroyed in reverse. The image store and the upkeep
    // refer to members above them, so those have to stay declared first.
    QTemporaryDir root;
    FakeClock clock;
    FakeUserDefaults defaults;
    Preferences preferences{defaults};
    FakeTextRecognizer recognizer;
    InlineWorkQueue recognition;
    ImageStore images{root.filePath("Images"), recognizer, recognition};
    std::shared_ptr<marrowdeck::HistoryRepository> repository =
        std::make_shared<marrowdeck::HistoryRepository>(std::make_shared<marrowdeck::HistoryDatabase>());
    InlineWorkQueue worker;
    HistoryUpkeep upkeep{*repository, images, preferences, clock, worker};
    int age_ = 0;
};

TEST_F(HistoryUpkeepTest, RetentionPrunesAtOnceEveryHourAndSweepsOrphans) {
    preferences.set(pref::maxItems, qint64(1));
    recordImage(Qt::red);
    recordImage(Qt::blue);
    // Opening for writing creates the file, which no row refers to.
    QFile(images.pathOf("ORPHAN.png")).open(QIODevice::WriteOnly);
    // Two images with their thumbnails, plus the orphan.
    EXPECT_EQ(imageFolder().size(), 5);
    QSignalSpy finished(&upkeep, &HistoryUpkeep::pruneFinished);
    upkeep.startRetention();
    clock.advance(0);
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(itemCount(), 1u);
    EXPECT_EQ(imageFolder().size(), 2);  // the newer image and its thumbnail
    // Green is now the newest, so the next round takes blue and its two files.
    recordImage(Qt::green);
    clock.advance(HistoryUpkeep::pruneInterval);
    EXPECT_EQ(itemCount(), 1u);
    EXPECT_EQ(imageFolder().size(), 2);
}

TEST_F(HistoryUpkeepTest, NoSweepWhileAnotherCopyOfTheAppMayWriteImages) {
    QFile(images.pathOf("OTHERS.png")).open(QIODevice::WriteOnly);
    // A file written by another process has no row here yet and isn't known to this store as being
    // written, so a sweep would take it for an orphan. Passing false keeps retention from
    // sweeping.
    upkeep.startRetention(false);
    clock.advance(0);
    EXPECT_TRUE(imageFolder().contains("OTHERS.png"));
}

TEST_F(HistoryUpkeepTest, APruneAskedForDuringAPruneRunsOnceMoreAfterIt) {
    // A worker that holds its work, like a busy thread.
    struct HeldQueue final : WorkQueue {
        std::vector<std::function<void()>> held;
        void post(std::function<void()> work) override { held.push_back(std::move(work)); }
    } held;
    HistoryUpkeep slow{*repository, images, preferences, clock, held};
    // The first request posts its work; the two after it merge into a single further run.
    slow.prune();
    slow.prune();
    slow.prune();
    ASSERT_EQ(held.held.size(), 1u);
    // The vector is emptied before the work runs, so work posted meanwhile isn't lost or mixed up
    // with the piece being run.
    std::exchange(held.held, {}).front()();
    // The follow-up is posted once the clock has let the finished prune be handled.
    clock.advance(0);
    ASSERT_EQ(held.held.size(), 1u);  // the requests made meanwhile, once
    std::exchange(held.held, {}).front()();
    clock.advance(0);
    EXPECT_TRUE(held.held.empty());
}

TEST_F(HistoryUpkeepTest, PruneOrClearThatTheDatabaseRefusesLeavesEveryFile) {
    // With room for one item and two recorded, the prune has something to delete.
    preferences.set(pref::maxItems, qint64(1));
    recordImage(Qt::red);
    recordImage(Qt::blue);
    refuseDeletes();
    const QStringList before = imageFolder();
    QSignalSpy failed(&upkeep, &HistoryUpkeep::pruneFailed);
    upkeep.prune();
    clock.advance(0);
    EXPECT_EQ(failed.count(), 1);
    EXPECT_FALSE(upkeep.clearHistory(true));
    // A file deleted ahead of its row would leave a row that points at nothing, so a refused
    // delete must leave the folder as it was.
    EXPECT_EQ(imageFolder(), before);
    EXPECT_EQ(itemCount(), 2u);
}

TEST_F(HistoryUpkeepTest, ClearingKeepsPinnedItemsUnlessEverythingGoes) {
    recordImage(Qt::red, true);
    recordImage(Qt::blue);
    EXPECT_EQ(upkeep.itemCount(), 2);
    EXPECT_TRUE(upkeep.clearHistory(false));
    EXPECT_EQ(upkeep.itemCount(), 1);
    // What remains is the pinned image and its thumbnail.
    EXPECT_EQ(imageFolder().size(), 2);
    EXPECT_TRUE(upkeep.clearHistory(true));
    EXPECT_EQ(upkeep.itemCount(), 0);
    EXPECT_TRUE(imageFolder().isEmpty());
}

}  // namespace
}  // namespace stashwell

namespace stashwell {
namespace {

TEST_F(HistoryUpkeepTest, ClearingEverythingGoesInStepsWithProgressAndTakesEveryFile) {
    // The first image is pinned, to show that clearing everything takes pinned items too.
    for (int i = 0; i < 3; ++i) recordImage(QColor(i * 40, 0, 0), i == 0);
    // Together with the three images this makes rowsPerStep + 10 rows: one full step and a second
    // one of 10.
    for (int i = 0; i < HistoryUpkeep::rowsPerStep + 7; ++i)
        repository->recordItem(ClipboardItem::textItem("text " + std::to_string(i), std::nullopt,
                                                       std::nullopt, std::chrono::system_clock::now()));
    QSignalSpy progress(&upkeep, &HistoryUpkeep::clearProgress);
    QSignalSpy finished(&upkeep, &HistoryUpkeep::clearFinished);
    upkeep.clearEverything();
    // The call returns before the work is done; the steps run when the clock advances.
    EXPECT_TRUE(upkeep.isClearing());
    clock.advance(0);
    EXPECT_FALSE(upkeep.isClearing());
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(itemCount(), 0u);
    EXPECT_TRUE(imageFolder().isEmpty());
    // One signal for each step, with the number of rows done first: rowsPerStep, then rowsPerStep
    // + 10, which equals the total.
    ASSERT_EQ(progress.count(), 2);
    EXPECT_EQ(progress.last(), (QVariantList{qint64(HistoryUpkeep::rowsPerStep + 10),
                                             qint64(HistoryUpkeep::rowsPerStep + 10)}));
    EXPECT_EQ(progress.first().at(0).toLongLong(), HistoryUpkeep::rowsPerStep);
}

TEST_F(HistoryUpkeepTest, AClearingTheDatabaseRefusesIsReportedAndLeavesEveryFile) {
    recordImage(Qt::red);
    refuseDeletes();
    QSignalSpy finished(&upkeep, &HistoryUpkeep::clearFinished);
    QSignalSpy failed(&upkeep, &HistoryUpkeep::clearFailed);
    upkeep.clearEverything();
    clock.advance(0);
    EXPECT_EQ(finished.count(), 0);
    EXPECT_EQ(failed.count(), 1);
    // The flag drops after a failure as well, not just after a finished clearing.
    EXPECT_FALSE(upkeep.isClearing());
    EXPECT_EQ(itemCount(), 1u);
    EXPECT_EQ(imageFolder().size(), 2);
}

}  // namespace
}  // namespace stashwell
