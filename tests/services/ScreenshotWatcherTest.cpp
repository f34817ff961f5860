/*
 * Drives a folder watcher through a simulated file system and a hand-wound clock, so debouncing,
 * settling, polling and giving up are checked without real waiting. A test places files, starts a
 * watcher, moves the clock and compares the paths that the callback appended to `reported`. Files
 * placed before the start are judged by age and kind, while later ones are noticed through
 * `fs.notify` or a poll. The clock has to move before a report can be expected, since a scan and a
 * settled file size both take time.
 */
#include "services/ScreenshotWatcher.h"

#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeFileSystem.h"
#include "platform/fake/InlineWorkQueues.h"
#include "support/qt/LogCapture.h"

#include <gtest/gtest.h>
#include <QStandardPaths>

namespace stashwell {
namespace {

const QString custom = QStringLiteral("/tmp/shots");

// A watcher made here must not outlive the fixture, because its callback writes to `reported`
// through `this`. The tests keep it in a local variable, which is destroyed first.
class ScreenshotWatcherTest : public ::testing::Test {
protected:
    // The member initialisers of `desktop` and `downloads` have run before this body starts, so
    // both paths are set although they are declared further down.
    ScreenshotWatcherTest() {
        fs.addFolder(custom);
        fs.addFolder(desktop);
        fs.addFolder(downloads);
    }

    InlineWorkQueue queue;

    std::unique_ptr<ScreenshotWatcher> make(const QString& folder, ScreenshotWatcher::Mode mode,
                                            double lookBack = 600) {
        return std::make_unique<ScreenshotWatcher>(
            folder, mode, [this](const QString& path) { reported << path; }, lookBack, fs, clock, queue);
    }

    // The age is counted back from the fake clock, so 300 s becomes -300000 ms from its present
    // time, and a call after an `advance` dates the file from the advanced time. `marker` tags a
    // screen capture independently of its name.
    void put(const QString& path, double secondsAgo, qint64 size = 10, bool marker = false) {
        FakeFileSystem::File file;
        file.content = QByteArray(size, 'x');
        file.created = clock.now().addMSecs(qint64(-secondsAgo * 1000));
        file.marker = marker;
        fs.put(path, file);
    }

    FakeClock clock;
    FakeFileSystem fs;
    QStringList reported;
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
};

// With a look-back of 600 s the file aged 300 s is taken and the one aged 660 s is not. Ten more
// seconds must not report the first one again.
TEST_F(ScreenshotWatcherTest, ReportsFilesWithinTheLookBackOnce) {
    put(custom + "/recent.png", 300);
    put(custom + "/old.png", 660);
    auto watcher = make(custom, ScreenshotWatcher::Mode::screenshots);
    ASSERT_TRUE(watcher->start());
    clock.advance(0.2);
    EXPECT_EQ(reported, QStringList{custom + "/recent.png"});
    clock.advance(10);
    EXPECT_EQ(reported.size(), 1);

    auto downloadsWatcher = make(custom, ScreenshotWatcher::Mode::downloads, 120);
    // The first watcher is still alive and shares this list, so the empty result below also shows
    // that it stays silent.
    reported.clear();
    ASSERT_TRUE(downloadsWatcher->start());
    clock.advance(0.2);
    EXPECT_TRUE(reported.isEmpty());  // 300 s is beyond the downloads' look-back
}

// On the desktop an image needs a screenshot-like name or the marker, whereas a custom folder
// takes any image name. The same `holiday.png` is therefore refused in the first half and reported
// in the second.
TEST_F(ScreenshotWatcherTest, StandardFoldersOnlyTakeScreenshots) {
    struct Case {
        QString name;
        bool marker;
        bool reported;
    } cases[] = {{"holiday.png", false, false},
                 {"Screen Shot 2026-03-02.png", false, true},
                 {"screenshot.png", false, true},
                 {"Screenshot from 2026-03-02 09-00-00.png", false, true},
                 {"Screenshot_20260302_090000.png", false, true},
                 {"2026-03-02_09-00.png", false, true},
                 {"2026-03-02-090000_1920x1080_scrot.png", false, true},
                 {"marked.png", true, true}};
    for (const Case& c : cases) put(desktop + "/" + c.name, 5, 10, c.marker);
    auto watcher = make(desktop, ScreenshotWatcher::Mode::screenshots);
    EXPECT_FALSE(watcher->importAllImages());
    ASSERT_TRUE(watcher->start());
    clock.advance(0.2);
    // Membership is tested instead of the whole list, so the order in which the scan reports the
    // files does not matter.
    for (const Case& c : cases)
        EXPECT_EQ(reported.contains(desktop + "/" + c.name), c.reported) << c.name.toStdString();

    reported.clear();
    put(custom + "/holiday.png", 5);
    auto customWatcher = make(custom, ScreenshotWatcher::Mode::screenshots);
    EXPECT_TRUE(customWatcher->importAllImages());
    ASSERT_TRUE(customWatcher->start());
    clock.advance(0.2);
    EXPECT_EQ(reported, QStringList{custom + "/holiday.png"});
}

// Here the marker works the other way round than on the desktop: it excludes a file. The name
// alone does not, so `Screenshot 1.png` still counts as a download.
TEST_F(ScreenshotWatcherTest, DownloadsSkipMarkedScreenCaptures) {
    put(downloads + "/marked.png", 5, 10, true);
    put(downloads + "/Screenshot 1.png", 5);
    auto watcher = make(downloads, ScreenshotWatcher::Mode::downloads, 120);
    ASSERT_TRUE(watcher->start());
    clock.advance(0.2);
    EXPECT_EQ(reported, QStringList{downloads + "/Screenshot 1.png"});
}

// A size has to read the same twice, 0.15 s apart, before the file is reported. The clock stands
// at 0.45, 0.60 and 1.20 s after the notice. A second reading at 0.60 s at the latest, plus 0.4 s
// to the rescan and 0.15 s to settle, ends by 1.15 s, just inside the last step.
TEST_F(ScreenshotWatcherTest, WaitsUntilAFileStopsGrowing) {
    auto watcher = make(custom, ScreenshotWatcher::Mode::screenshots);
    ASSERT_TRUE(watcher->start());
    put(custom + "/growing.png", 0, 100);
    fs.notify(custom);
    clock.advance(0.45);  // debounced scan ran, first size taken
    // The file grows from 100 to 104 bytes between the two readings, which is what makes them
    // differ.
    fs.file(custom + "/growing.png")->content.append("more");
    clock.advance(0.15);  // second reading differs
    EXPECT_TRUE(reported.isEmpty());
    clock.advance(0.6);  // rescan after 0.4 s, settles 0.15 s later
    EXPECT_EQ(reported, QStringList{custom + "/growing.png"});
}

// A size of zero is stable but never counts as finished, so the watcher keeps retrying until
// `giveUpSeconds` have passed and then remembers the path as done.
TEST_F(ScreenshotWatcherTest, AnEmptyFileIsNeverReportedAndEventuallyLeftAlone) {
    auto watcher = make(custom, ScreenshotWatcher::Mode::screenshots);
    ASSERT_TRUE(watcher->start());
    put(custom + "/empty.png", 0, 0);
    fs.notify(custom);
    clock.advance(30);
    EXPECT_TRUE(reported.isEmpty());
    clock.advance(ScreenshotWatcher::giveUpSeconds);
    // Comparing two counts alone would also pass with a timer that keeps re-arming itself, hence
    // the additional check for zero below.
    const int pendingAfterGivingUp = clock.pending();
    clock.advance(5);
    EXPECT_EQ(clock.pending(), pendingAfterGivingUp);  // nothing is left scheduled
    EXPECT_EQ(clock.pending(), 0);
    // Filling it later does not bring it back.
    fs.file(custom + "/empty.png")->content = "now full";
    fs.notify(custom);
    clock.advance(5);
    EXPECT_TRUE(reported.isEmpty());
}

// Only `exact.png` passes, which fixes the size limit as inclusive: `maxFileBytes` is accepted and
// one byte more is not. The other files fail by a hidden name, a foreign extension, their type or
// facts that cannot be read.
TEST_F(ScreenshotWatcherTest, SkipsWhatIsNoPlainImage) {
    put(custom + "/.hidden.png", 5);
    put(custom + "/notes.pdf", 5);
    put(custom + "/exact.png", 5);
    fs.file(custom + "/exact.png")->sizeOverride = ScreenshotWatcher::maxFileBytes;
    put(custom + "/huge.png", 5);
    fs.file(custom + "/huge.png")->sizeOverride = ScreenshotWatcher::maxFileBytes + 1;
    put(custom + "/link.png", 5);
    fs.file(custom + "/link.png")->isSymlink = true;
    put(custom + "/folder.png", 5);
    fs.file(custom + "/folder.png")->isRegular = false;
    put(custom + "/unknown.png", 5);
    fs.file(custom + "/unknown.png")->unreadableFacts = true;
    // The capture has to exist before the scan runs, or the messages counted below would be
    // missed.
    testsupport::LogCapture log;
    auto watcher = make(custom, ScreenshotWatcher::Mode::screenshots);
    ASSERT_TRUE(watcher->start());
    clock.advance(5);
    EXPECT_EQ(reported, QStringList{custom + "/exact.png"});
    // The two messages belong to `link.png` and `folder.png`.
    EXPECT_EQ(log.count("[screenshots] skipping a link or a file that is not a plain file"), 2);
    EXPECT_EQ(log.count(QStringLiteral("[screenshots] skipping oversized file (%1 bytes)")
                            .arg(ScreenshotWatcher::maxFileBytes + 1)),
              1);
}

// What was already reported is remembered by path, not by content or creation time. The renamed
// file keeps both and is still reported a second time.
TEST_F(ScreenshotWatcherTest, ARenamedFileIsReportedUnderItsNewName) {
    put(custom + "/a.png", 5);
    auto watcher = make(custom, ScreenshotWatcher::Mode::screenshots);
    ASSERT_TRUE(watcher->start());
    clock.advance(0.2);
    // Copied by value, because the entry behind the pointer is removed on the next line.
    FakeFileSystem::File file = *fs.file(custom + "/a.png");
    fs.remove(custom + "/a.png");
    fs.put(custom + "/b.png", file);
    fs.notify(custom);
    clock.advance(0.6);
    EXPECT_EQ(reported, (QStringList{custom + "/a.png", custom + "/b.png"}));
}

// These folders make `start` fail outright and leave neither a watch nor a timer behind. That
// differs from a shortage of watches, where `start` succeeds and falls back to polling.
TEST_F(ScreenshotWatcherTest, AFolderThatCannotBeReadOrWatchedStartsNothing) {
    fs.addFolder(QStringLiteral("/locked"), false, false);
    fs.addFolder(QStringLiteral("/unwatchable"), true, false);
    for (const QString& folder :
         {QStringLiteral("/locked"), QStringLiteral("/unwatchable"), QStringLiteral("/gone")}) {
        auto watcher = make(folder, ScreenshotWatcher::Mode::screenshots);
        EXPECT_FALSE(watcher->start());
        EXPECT_EQ(fs.watchesRunning, 0);
        EXPECT_EQ(clock.pending(), 0);
    }
}

TEST_F(ScreenshotWatcherTest, AWatchedFolderIsScannedOnlyWhenItChanges) {
    auto watcher = make(downloads, ScreenshotWatcher::Mode::downloads, 120);
    ASSERT_TRUE(watcher->start());
    clock.advance(0.2);
    EXPECT_EQ(clock.pending(), 0) << "an idle watched folder must not wake the program";
    put(downloads + "/photo.jpg", 0);
    fs.notify(downloads);
    clock.advance(0.6);
    EXPECT_EQ(reported, QStringList{downloads + "/photo.jpg"});
    EXPECT_EQ(clock.pending(), 0);
}

TEST_F(ScreenshotWatcherTest, AFolderThatCannotBeWatchedIsPolledUntilItCanBe) {
    // No watch to spare at start.
    fs.outOfWatches = true;
    testsupport::LogCapture log;
    auto watcher = make(custom, ScreenshotWatcher::Mode::screenshots);
    ASSERT_TRUE(watcher->start());
    EXPECT_EQ(fs.watchesRunning, 0);
    EXPECT_EQ(log.count(QStringLiteral("[screenshots] cannot watch %1 (No space left on device); "
                                       "rescanning it every 2 s")
                            .arg(custom)),
              1);
    put(custom + "/polled.png", 0);
    // One poll finds the file, and the extra 0.2 s covers the 0.15 s its size needs to settle.
    clock.advance(ScreenshotWatcher::pollSeconds + 0.2);
    EXPECT_EQ(reported, QStringList{custom + "/polled.png"});
    fs.outOfWatches = false;
    // The next poll also retries the watch, so no new `start` is needed once watches are
    // available.
    clock.advance(ScreenshotWatcher::pollSeconds + 0.2);
    EXPECT_EQ(fs.watchesRunning, 1);
    EXPECT_EQ(clock.pending(), 0) << "the poll ends once the folder is watched";

    // The folder goes away: its path is polled, and watched again once it can be.
    fs.endWatches(custom);
    EXPECT_EQ(clock.pending(), 2);  // the poll and the scan the change asked for
    put(custom + "/after.png", 0);
    clock.advance(ScreenshotWatcher::pollSeconds + 0.2);
    // `polled.png` appears once although the folder was scanned again, so changing between polling
    // and watching keeps the memory of reported files.
    EXPECT_EQ(reported, (QStringList{custom + "/polled.png", custom + "/after.png"}));
    EXPECT_EQ(fs.watchesRunning, 1);
    EXPECT_EQ(clock.pending(), 0);
}

TEST_F(ScreenshotWatcherTest, StoppingEndsTheWatchAndThePoll) {
    auto watcher = make(custom, ScreenshotWatcher::Mode::screenshots);
    ASSERT_TRUE(watcher->start());
    EXPECT_EQ(fs.watchesRunning, 1);
    watcher->stop();
    EXPECT_EQ(fs.watchesRunning, 0);
    // The file would be young enough for the look-back, so only the stop can keep it from being
    // reported.
    put(custom + "/late.png", 1);
    clock.advance(5);
    EXPECT_TRUE(reported.isEmpty());
}

}  // namespace
}  // namespace stashwell
