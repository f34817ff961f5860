#include "services/CaptureCoordinator.h"

#include "MarrowdeckCore/History/ContentHash.h"
#include "MarrowdeckCore/History/HistoryRepository.h"
#include "MarrowdeckCore/History/SearchScope.h"
#include "foundation/Preferences.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeFileSystem.h"
#include "platform/fake/FakeTextRecognizer.h"
#include "platform/fake/FakeUserDefaults.h"
#include "platform/fake/FakeWorkspace.h"
#include "platform/fake/InlineWorkQueues.h"
#include "services/ImageStore.h"
#include "services/ImageTestData.h"
#include "services/ScreenshotNamer.h"
#include "support/qt/LogCapture.h"

#include <gtest/gtest.h>
#include <QBuffer>
#include <QDir>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <thread>

namespace stashwell {
namespace {

using marrowdeck::ClipboardItem;
using marrowdeck::ItemSource;

const QString shots = QStringLiteral("/tmp/shots");

class CaptureCoordinatorTest : public ::testing::Test {
protected:
    CaptureCoordinatorTest() {
        coordinator = std::make_unique<CaptureCoordinator>(*repository, images, preferences, fs, clock,
                                                           CaptureCoordinator::Workers{background, watchers});
        coordinator->setNamer(&namer);
        coordinator->setScreenshotHandoff(&handoff);
        QObject::connect(coordinator.get(), &CaptureCoordinator::screenshotReady,
                         [this](const ClipboardItem& item) { ready.push_back(item); });
        fs.addFolder(shots);
        preferences.set(pref::screenshotFolderPath, std::optional<QString>(shots));
    }

    // Lets the results that come back to the main thread arrive.
    void settle() { clock.advance(0); }
    // The app and window in front when a screenshot is named.
    QString nameFor(const QString& app, const QString& title) {
        workspace.front = RunningApplication{7, app, app, app, 1};
        workspace.frontTitle = title;
        return ScreenshotNamer::format(app, title, clock.now());
    }

    std::vector<ClipboardItem> items() const {
        return repository->searchText("", marrowdeck::SearchScope::all(), 100);
    }
    QStringList imageFolder() const { return QDir(images.directory()).entryList(QDir::Files); }
    void putShot(const QString& name, double secondsAgo, const QByteArray& bytes) {
        FakeFileSystem::File file;
        file.content = bytes;
        file.created = clock.now().addMSecs(qint64(-secondsAgo * 1000));
        fs.put(shots + "/" + name, file);
    }

    // Puts fresh screenshot files on the clipboard when asked, for PNGs only.
    struct Handoff final : ScreenshotHandoff {
        int calls = 0;
        bool copyFreshScreenshotFile(const QByteArray&, const QString& extension) override {
            ++calls;
            return extension == "png";
        }
    } handoff;

    QTemporaryDir root;
    FakeClock clock;
    FakeFileSystem fs;
    FakeWorkspace workspace;
    InlineWorkQueue background;
    InlineWorkQueue watchers;
    ScreenshotNamer namer{workspace, clock, QStringLiteral("stashwell")};
    FakeUserDefaults defaults;
    Preferences preferences{defaults};
    FakeTextRecognizer recognizer;
    InlineWorkQueue recognition;
    ImageStore images{root.filePath("Images"), recognizer, recognition};
    std::shared_ptr<marrowdeck::HistoryRepository> repository =
        std::make_shared<marrowdeck::HistoryRepository>(std::make_shared<marrowdeck::HistoryDatabase>());
    std::unique_ptr<CaptureCoordinator> coordinator;
    std::vector<ClipboardItem> ready;
};

TEST_F(CaptureCoordinatorTest, TextCopiesAreRecordedOnceAndBumped) {
    std::vector<SourceApp> counted;
    QObject::connect(coordinator.get(), &CaptureCoordinator::copyCaptured,
                     [&](const SourceApp& app) { counted.push_back(app); });
    const SourceApp editor{QStringLiteral("org.gnome.TextEditor"), QStringLiteral("Text Editor")};
    coordinator->handleCapture(CapturedContent::text("hello"), editor);
    coordinator->handleCapture(CapturedContent::text("hello"), SourceApp{});
    const auto stored = items();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].text, "hello");
    EXPECT_EQ(stored[0].sourceAppName, "Text Editor");
    EXPECT_EQ(counted.size(), 2u);
}

TEST_F(CaptureCoordinatorTest, ImagesAreStoredOnceWithFilesAndRecognisedText) {
    recognizer.setTexts({QStringLiteral("invoice 42")});
    const QByteArray png = testimage::encoded(300, 200, "PNG");
    coordinator->handleCapture(CapturedContent::image(png, "png", false),
                               SourceApp{QStringLiteral("gimp"), {}});
    auto stored = items();
    ASSERT_EQ(stored.size(), 1u);
    const ClipboardItem item = stored[0];
    EXPECT_EQ(item.contentType, marrowdeck::ContentType::image);
    EXPECT_EQ(item.preview, "Image \u00B7 300\u00D7200");
    EXPECT_EQ(item.imageWidth, 300);
    EXPECT_EQ(item.source, ItemSource::clipboard);
    EXPECT_EQ(item.sourceBundleID, "gimp");
    EXPECT_FALSE(item.originalFileName.has_value());
    EXPECT_EQ(item.ocrText, "invoice 42");
    EXPECT_EQ(imageFolder().size(), 2);
    EXPECT_EQ(repository->searchText("invoice", marrowdeck::SearchScope::all(), 10).size(), 1u);

    clock.advance(10);
    coordinator->handleCapture(CapturedContent::image(png, "png", false), SourceApp{});
    stored = items();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].useCount, item.useCount);
    EXPECT_GT(stored[0].lastUsedAt, item.lastUsedAt);
    EXPECT_EQ(imageFolder().size(), 2);
    EXPECT_EQ(recognizer.calls, 1);
}

TEST_F(CaptureCoordinatorTest, ClipboardScreenshotsAreNamedAndReported) {
    struct Case {
        bool nameScreenshots;
    } cases[] = {{true}, {false}};
    int shade = 0;
    for (const Case& c : cases) {
        preferences.set(pref::nameScreenshots, c.nameScreenshots);
        const QString name = nameFor("Firefox", "Docs");
        ready.clear();
        const QByteArray png = testimage::encoded(64, 32, "PNG", QColor(shade++, 0, 0));
        coordinator->handleCapture(CapturedContent::image(png, "png", true),
                                   SourceApp{QStringLiteral("firefox"), {}});
        settle();
        ASSERT_EQ(ready.size(), 1u);
        const QString shown = c.nameScreenshots ? name : QStringLiteral("Screenshot");
        EXPECT_EQ(ready[0].preview, (shown + QStringLiteral(" \u00B7 64\u00D732")).toStdString());
        EXPECT_EQ(ready[0].originalFileName,
                  c.nameScreenshots ? std::optional<std::string>(name.toStdString()) : std::nullopt);
        EXPECT_EQ(ready[0].source, ItemSource::screenshotClipboard);
        EXPECT_EQ(ready[0].sourceAppName, "Screenshot");
        // A second copy of the same shot reports the stored item.
        coordinator->handleCapture(CapturedContent::image(png, "png", true), SourceApp{});
        settle();
        ASSERT_EQ(ready.size(), 2u);
        EXPECT_EQ(ready[1].id, ready[0].id);
    }
}

TEST_F(CaptureCoordinatorTest, RefusedImagesRecordNothingAndSayWhy) {
    const QByteArray png = testimage::encoded(300, 200, "PNG");
    const QString unreadable = QStringLiteral("[capture] skipped data that is not a readable image");
    const QString tooLarge = QStringLiteral("[capture] skipped image over the pixel limit");
    const struct {
        QByteArray data;
        QString line;
    } cases[] = {{"not an image", unreadable},
                 {png.left(png.size() - 40), unreadable},
                 {testimage::pngHeader(10'001, 10'000), tooLarge},
                 {testimage::pngHeader(40'000, 25'000), tooLarge}};
    for (const auto& c : cases) {
        testsupport::LogCapture log;
        for (const bool isScreenshot : {false, true})
            coordinator->handleCapture(CapturedContent::image(c.data, "png", isScreenshot), SourceApp{});
        EXPECT_EQ(log.count(c.line), 2) << log.lines().join('\n').toStdString();
    }
    EXPECT_TRUE(items().empty());
    EXPECT_TRUE(ready.empty());
    EXPECT_TRUE(imageFolder().isEmpty());
}

TEST_F(CaptureCoordinatorTest, AnImageWhoseRecordFailsLeavesNoFiles) {
    repository->database()->writer().write([](const marrowdeck::Connection& c) {
        c.execute("CREATE TRIGGER refuse BEFORE INSERT ON item BEGIN SELECT RAISE(ABORT, 'full'); END");
    });
    for (const bool isScreenshot : {false, true})
        coordinator->handleCapture(
            CapturedContent::image(testimage::encoded(40, 30, "PNG", QColor(isScreenshot, 0, 0)), "png",
                                   isScreenshot),
            SourceApp{});
    EXPECT_TRUE(imageFolder().isEmpty());
    EXPECT_TRUE(ready.empty());
}

TEST_F(CaptureCoordinatorTest, TextIsRecognisedUpToFortyMillionPixels) {
    preferences.set(pref::ocrEnabled, true);
    recognizer.setTexts({QStringLiteral("words")});
    for (const int height : {5'000, 5'001}) {
        QImage image(8'000, height, QImage::Format_Mono);
        image.fill(1);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(image.save(&buffer, "PNG"));
        coordinator->handleCapture(CapturedContent::image(png, "png", false), SourceApp{});
    }
    EXPECT_EQ(recognizer.calls, 1);
    EXPECT_EQ(repository->searchText("words", marrowdeck::SearchScope::all(), 10).size(), 1u);
    EXPECT_EQ(items().size(), 2u);
}

TEST_F(CaptureCoordinatorTest, FilesThatCannotBeReadAreLoggedAndLeftAlone) {
    const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    FakeFileSystem::File link{testimage::encoded(10, 10, "PNG"), clock.now(), true, true, false, false, {}};
    FakeFileSystem::File oversized = link;
    oversized.isSymlink = false;
    oversized.content = QByteArray(CaptureCoordinator::maxFileBytes + 1, 'x');
    fs.put(shots + "/link.png", link);
    fs.put(shots + "/huge.png", oversized);
    fs.put(downloads + "/link.png", link);
    const struct {
        QString path;
        bool download;
        QString line;
    } cases[] = {{shots + "/link.png", false, "[screenshots] warning: could not read screenshot file"},
                 {shots + "/huge.png", false, "[screenshots] warning: could not read screenshot file"},
                 {shots + "/missing.png", false, "[screenshots] warning: could not read screenshot file"},
                 {downloads + "/link.png", true, "[downloads] warning: could not read downloaded file"}};
    preferences.set(pref::trashScreenshotsAfterImport, true);
    for (const auto& c : cases) {
        testsupport::LogCapture log;
        if (c.download)
            coordinator->importDownload(c.path);
        else
            coordinator->importScreenshotFile(c.path);
        settle();
        EXPECT_EQ(log.count(c.line), 1) << c.path.toStdString();
    }
    EXPECT_TRUE(items().empty());
    EXPECT_TRUE(fs.trashed.isEmpty());
}

TEST_F(CaptureCoordinatorTest, AScreenshotOfUnknownAgeIsNotFresh) {
    nameFor("Terminal", "build");
    putShot("Screenshot undated.png", 0, testimage::encoded(30, 20, "PNG"));
    fs.file(shots + "/Screenshot undated.png")->created = QDateTime();
    coordinator->importScreenshotFile(shots + "/Screenshot undated.png");
    settle();
    const auto stored = items();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].originalFileName, "Screenshot undated");
    EXPECT_EQ(handoff.calls, 0);
    EXPECT_TRUE(ready.empty());
}

TEST_F(CaptureCoordinatorTest, ARaceLostToAnotherImportKeepsTheStoredItemAndNoOrphans) {
    const QByteArray png = testimage::encoded(50, 50, "PNG");
    std::optional<ClipboardItem> winner, loser;
    ImageImport first{png, "png", std::nullopt, ItemSource::clipboard,
                      {},  {},    false,        [&](const ClipboardItem& item) { winner = item; }};
    first.run(*repository, images, marrowdeck::Date{});
    const QStringList filesOfWinner = imageFolder();
    // The second import of the same bytes missed the look-up before the first recorded.
    ImageImport second = first;
    second.recognizeText = true;
    second.completion = [&](const ClipboardItem& item) { loser = item; };
    second.storeAndRecord(
        *repository, images, marrowdeck::Date{},
        marrowdeck::ContentHasher::imageHash(std::string_view(png.constData(), png.size())));
    ASSERT_TRUE(winner && loser);
    EXPECT_EQ(loser->id, winner->id);
    EXPECT_EQ(loser->imageFile, winner->imageFile);
    EXPECT_EQ(imageFolder(), filesOfWinner);
    EXPECT_EQ(recognizer.calls, 0);
    EXPECT_EQ(items().size(), 1u);
}

TEST_F(CaptureCoordinatorTest, ScreenshotFilesFreshAndOld) {
    preferences.set(pref::screenshotImportEnabled, true);
    preferences.set(pref::trashScreenshotsAfterImport, true);
    const QString name = nameFor("Terminal", "build");
    QList<QPair<QString, bool>> fresh;
    QObject::connect(coordinator.get(), &CaptureCoordinator::freshScreenshotImported,
                     [&](const ClipboardItem& item, bool copied) {
                         fresh.append({QString::fromStdString(item.preview), copied});
                     });
    putShot("Screenshot from today.png", 59, testimage::encoded(30, 20, "PNG", Qt::red));
    putShot("Screenshot older.png", 60, testimage::encoded(30, 20, "PNG", Qt::blue));
    putShot("holiday.png", 5, testimage::encoded(30, 20, "PNG", Qt::green));
    coordinator->startScreenshotWatcher();
    ASSERT_TRUE(coordinator->screenshotWatcherRunning());
    clock.advance(1);

    EXPECT_EQ(items().size(), 3u);
    ASSERT_EQ(fresh.size(), 2);  // the 59 s one and the 5 s one; the 60 s one is old
    EXPECT_EQ(fresh[0].first, name + QStringLiteral(" \u00B7 30\u00D720"));
    EXPECT_TRUE(fresh[0].second);
    EXPECT_EQ(ready.size(), 2u);
    const auto old = repository->searchText("older", marrowdeck::SearchScope::all(), 10);
    ASSERT_EQ(old.size(), 1u);
    EXPECT_EQ(old[0].originalFileName, "Screenshot older");
    EXPECT_EQ(old[0].source, ItemSource::screenshotFolder);
    // Only real screen captures go to the trash from a custom folder.
    EXPECT_EQ(fs.trashed.size(), 2);
    EXPECT_FALSE(fs.trashed.contains(shots + "/holiday.png"));
}

TEST_F(CaptureCoordinatorTest, UnreadableScreenshotFolderLeavesAReason) {
    preferences.set(pref::screenshotImportEnabled, true);
    preferences.set(pref::screenshotFolderPath, std::optional<QString>(QStringLiteral("/nowhere")));
    coordinator->startScreenshotWatcher();
    EXPECT_FALSE(coordinator->screenshotWatcherRunning());
    ASSERT_TRUE(coordinator->screenshotWatcherError().has_value());
    EXPECT_TRUE(coordinator->screenshotWatcherError()->startsWith("Stashwell can't read /nowhere."));
    preferences.set(pref::screenshotImportEnabled, false);
    coordinator->startScreenshotWatcher();
    EXPECT_FALSE(coordinator->screenshotWatcherError().has_value());
}

TEST_F(CaptureCoordinatorTest, TheDownloadsWatcherSaysWhatIsSoOfItsFolder) {
    const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    preferences.set(pref::downloadImportEnabled, true);
    const struct {
        const char* name;
        std::optional<bool> readable;  // none: there is no such folder
        QString line;
    } cases[] = {
        {"no folder", std::nullopt,
         "[downloads] there is no Downloads folder (" + downloads +
             "), so no downloaded images are imported"},
        {"an unreadable folder", false, "[downloads] warning: can't read the Downloads folder " + downloads},
    };
    for (const auto& c : cases) {
        if (c.readable) fs.addFolder(downloads, *c.readable);
        testsupport::LogCapture log;
        coordinator->startDownloadWatcher();
        EXPECT_EQ(log.count(c.line), 1) << c.name << ": " << log.lines().join('\n').toStdString();
        for (const QString& line : log.lines())
            EXPECT_FALSE(line.contains("permission?") || (!c.readable && line.contains("cannot read")))
                << c.name << ": " << line.toStdString();
    }
}

TEST_F(CaptureCoordinatorTest, OwnDownloadsAreSkippedForFiveMinutes) {
    const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    fs.addFolder(downloads);
    std::vector<QString> freshDownloads;
    QObject::connect(coordinator.get(), &CaptureCoordinator::freshDownloadImported,
                     [&](const ClipboardItem&, const QString& path) { freshDownloads.push_back(path); });
    FakeFileSystem::File file{testimage::encoded(10, 10, "PNG"), clock.now(), true, false, false, false, {}};
    fs.put(downloads + "/cat.png", file);
    coordinator->noteOwnDownload(downloads + "/cat.png");
    coordinator->importDownload(downloads + "/cat.png");
    settle();
    EXPECT_TRUE(items().empty());
    EXPECT_FALSE(coordinator->ownDownloads().contains("cat.png"));

    coordinator->noteOwnDownload(downloads + "/cat.png");
    clock.advance(CaptureCoordinator::ownDownloadSeconds + 1);
    coordinator->importDownload(downloads + "/cat.png");
    settle();
    const auto stored = items();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].source, ItemSource::download);
    EXPECT_EQ(stored[0].sourceAppName, "Downloads");
    EXPECT_EQ(stored[0].originalFileName, "cat");
    EXPECT_TRUE(freshDownloads.empty());  // created more than 60 s before its import

    file.content = testimage::encoded(12, 10, "PNG");
    file.created = clock.now().addSecs(-5);
    fs.put(downloads + "/dog.png", file);
    coordinator->importDownload(downloads + "/dog.png");
    settle();
    EXPECT_EQ(freshDownloads, std::vector<QString>{downloads + "/dog.png"});
}

TEST_F(CaptureCoordinatorTest, MarkedUpNamesCarryTheSuffixOnce) {
    ClipboardItem screenshot;
    screenshot.source = ItemSource::screenshotFolder;
    screenshot.originalFileName = "Shot (marked up)";
    ClipboardItem copied;
    copied.source = ItemSource::clipboard;
    EXPECT_EQ(CaptureCoordinator::markedUpName(screenshot), "Shot (marked up)");
    EXPECT_EQ(CaptureCoordinator::markedUpName(std::nullopt), "Screenshot (marked up)");
    EXPECT_EQ(CaptureCoordinator::markedUpName(copied), "Screenshot (marked up)");

    coordinator->saveMarkedUp(testimage::encoded(20, 20, "PNG", Qt::red), std::nullopt);
    coordinator->saveMarkedUp(testimage::encoded(20, 20, "PNG", Qt::blue), copied);
    auto stored = items();
    ASSERT_EQ(stored.size(), 2u);
    std::sort(stored.begin(), stored.end(), [](auto& a, auto& b) { return a.source < b.source; });
    EXPECT_EQ(stored[0].source, ItemSource::clipboard);
    EXPECT_EQ(stored[1].source, ItemSource::screenshotClipboard);
    EXPECT_EQ(stored[1].sourceAppName, "Stashwell");
    EXPECT_EQ(stored[1].originalFileName, "Screenshot (marked up)");
}

TEST_F(CaptureCoordinatorTest, ACopyTheHistoryRefusesIsLoggedWithItsReasonAndReported) {
    QStringList failures;
    QObject::connect(coordinator.get(), &CaptureCoordinator::recordFailed,
                     [&](const QString& reason) { failures << reason; });
    repository->database()->writer().write([](const marrowdeck::Connection& db) {
        db.execute(
            "CREATE TRIGGER refuse BEFORE INSERT ON item BEGIN SELECT RAISE(ABORT, 'disk is full'); END");
    });
    testsupport::LogCapture log;
    coordinator->handleCapture(CapturedContent::text("lost"), SourceApp{});
    coordinator->handleCapture(CapturedContent::image(testimage::encoded(20, 20, "PNG"), "png", false), {});
    settle();
    EXPECT_TRUE(items().empty());
    EXPECT_TRUE(imageFolder().isEmpty());  // the image's files went with the refused row
    ASSERT_EQ(failures.size(), 2);
    EXPECT_TRUE(failures[0].contains("disk is full"));
    EXPECT_EQ(log.lines()
                  .filter(QRegularExpression("^\\[capture\\] warning: could(n't| not) record.*disk is full"))
                  .size(),
              2)
        << log.lines().join('\n').toStdString();
}

}  // namespace
}  // namespace stashwell

namespace stashwell {
namespace {

// A queue whose work waits until the test runs it, as a worker thread's
// would wait for its turn.
class HeldWorkQueue final : public WorkQueue {
public:
    void post(std::function<void()> work) override { waiting.push_back(std::move(work)); }
    void runAll() {
        while (!waiting.empty()) {
            auto work = std::move(waiting.front());
            waiting.erase(waiting.begin());
            work();
        }
    }
    std::vector<std::function<void()>> waiting;
};

TEST(CaptureCoordinatorBurstTest, ABurstOfCopiesLeavesTheMainThreadAtOnceAndIsWrittenInOneGo) {
    FakeClock clock;
    FakeUserDefaults defaults;
    Preferences preferences{defaults};
    FakeFileSystem fs;
    FakeTextRecognizer recognizer;
    InlineWorkQueue inline_;
    HeldWorkQueue recording;
    QTemporaryDir dir;
    ImageStore images{dir.filePath("Images"), recognizer, inline_};
    auto database = std::make_shared<marrowdeck::HistoryDatabase>();
    marrowdeck::HistoryRepository repository(database);
    int commits = 0;
    const auto observation = database->writer().observe({"item"}, [&] { ++commits; });
    QStringList failures;
    std::thread worker;
    {
        CaptureCoordinator coordinator(repository, images, preferences, fs, clock,
                                       CaptureCoordinator::Workers{inline_, inline_, &recording});
        QObject::connect(&coordinator, &CaptureCoordinator::recordFailed,
                         [&](const QString& reason) { failures << reason; });
        constexpr int burst = 2000;
        for (int i = 0; i < burst; ++i)
            coordinator.handleCapture(CapturedContent::text(QString("copy %1").arg(i % 1500)), SourceApp{});

        EXPECT_EQ(repository.itemCount(), 0) << "nothing was written on the main thread";
        EXPECT_EQ(recording.waiting.size(), 1u) << "one write takes the whole burst";
        recording.runAll();
        EXPECT_EQ(repository.itemCount(), 1500);
        EXPECT_EQ(commits, 1);
        const auto found = repository.searchText("copy 1234", marrowdeck::SearchScope::all(), 5);
        ASSERT_FALSE(found.empty());
        EXPECT_EQ(found.front().text, "copy 1234");

        // Copies that pile up beyond the bound are dropped and said, not kept.
        for (std::size_t i = 0; i <= CaptureCoordinator::maxPendingTexts; ++i)
            coordinator.handleCapture(CapturedContent::text(QString("pile %1").arg(i)), SourceApp{});
        clock.advance(0);
        ASSERT_EQ(failures.size(), 1);
        EXPECT_TRUE(failures[0].contains("faster than the history"));
        recording.runAll();
        EXPECT_EQ(repository.itemCount(), 1500 + qint64(CaptureCoordinator::maxPendingTexts));
        // Texts still waiting when the coordinator goes are written first.
        coordinator.handleCapture(CapturedContent::text("the last one"), SourceApp{});
        worker = std::thread([&] { recording.runAll(); });
    }
    worker.join();
    EXPECT_EQ(repository.searchText("the last one", marrowdeck::SearchScope::all(), 5).size(), 1u);
}

}  // namespace
}  // namespace stashwell
