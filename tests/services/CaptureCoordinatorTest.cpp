#include "services/CaptureCoordinator.h"

#include "MarrowdeckCore/History/ContentHash.h"
#include "MarrowdeckCore/History/HistoryRepository.h"
#include "MarrowdeckCore/History/SearchScope.h"
#include "foundation/Preferences.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeFileSystem.h"
#include "platform/fake/FakeTextRecognizer.h"
#include "platform/fake/FakeUserDefaults.h"
#include "services/ImageStore.h"
#include "services/ImageTestData.h"
#include "support/qt/LogCapture.h"

#include <QBuffer>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace stashwell {
namespace {

using marrowdeck::ClipboardItem;
using marrowdeck::ItemSource;

const QString shots = QStringLiteral("/tmp/shots");

class CaptureCoordinatorTest : public ::testing::Test {
protected:
    CaptureCoordinatorTest() {
        const auto inline_ = [](std::function<void()> work) { work(); };
        coordinator = std::make_unique<CaptureCoordinator>(*repository, images, preferences, fs, clock,
                                                           CaptureCoordinator::Executors{inline_, inline_, inline_});
        coordinator->onScreenshotReady = [this](const ClipboardItem& item) { ready.push_back(item); };
        fs.addFolder(shots);
        preferences.set(pref::screenshotFolderPath, std::optional<QString>(shots));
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

    QTemporaryDir root;
    FakeClock clock;
    FakeFileSystem fs;
    FakeUserDefaults defaults;
    Preferences preferences{defaults};
    FakeTextRecognizer recognizer;
    ImageStore images{root.filePath("Images"), recognizer};
    std::shared_ptr<marrowdeck::HistoryRepository> repository = std::make_shared<marrowdeck::HistoryRepository>(
        std::make_shared<marrowdeck::HistoryDatabase>());
    std::unique_ptr<CaptureCoordinator> coordinator;
    std::vector<ClipboardItem> ready;
};

TEST_F(CaptureCoordinatorTest, TextCopiesAreRecordedOnceAndBumped) {
    std::vector<SourceApp> counted;
    coordinator->countCopy = [&](const SourceApp& app) { counted.push_back(app); };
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
    coordinator->handleCapture(CapturedContent::image(png, "png", false), SourceApp{QStringLiteral("gimp"), {}});
    auto stored = items();
    ASSERT_EQ(stored.size(), 1u);
    const ClipboardItem& item = stored[0];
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
        std::optional<QString> given;
        std::string preview;
        std::optional<std::string> originalFileName;
    } cases[] = {{true, QStringLiteral("Firefox – Docs – 2 Mar"), "Firefox – Docs – 2 Mar \u00B7 64\u00D732",
                  "Firefox – Docs – 2 Mar"},
                 {false, QStringLiteral("unused"), "Screenshot \u00B7 64\u00D732", std::nullopt}};
    int shade = 0;
    for (const Case& c : cases) {
        preferences.set(pref::nameScreenshots, c.nameScreenshots);
        coordinator->nameNewScreenshot = [&] { return c.given; };
        ready.clear();
        const QByteArray png = testimage::encoded(64, 32, "PNG", QColor(shade++, 0, 0));
        coordinator->handleCapture(CapturedContent::image(png, "png", true), SourceApp{QStringLiteral("firefox"), {}});
        ASSERT_EQ(ready.size(), 1u);
        EXPECT_EQ(ready[0].preview, c.preview);
        EXPECT_EQ(ready[0].originalFileName, c.originalFileName);
        EXPECT_EQ(ready[0].source, ItemSource::screenshotClipboard);
        EXPECT_EQ(ready[0].sourceAppName, "Screenshot");
        // A second copy of the same shot reports the stored item.
        coordinator->handleCapture(CapturedContent::image(png, "png", true), SourceApp{});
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
            CapturedContent::image(testimage::encoded(40, 30, "PNG", QColor(isScreenshot, 0, 0)), "png", isScreenshot),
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
    } cases[] = {{shots + "/link.png", false, "[screenshots] could not read screenshot file"},
                 {shots + "/huge.png", false, "[screenshots] could not read screenshot file"},
                 {shots + "/missing.png", false, "[screenshots] could not read screenshot file"},
                 {downloads + "/link.png", true, "[downloads] could not read downloaded file"}};
    preferences.set(pref::trashScreenshotsAfterImport, true);
    for (const auto& c : cases) {
        testsupport::LogCapture log;
        if (c.download) coordinator->importDownload(c.path);
        else coordinator->importScreenshotFile(c.path);
        EXPECT_EQ(log.count(c.line), 1) << c.path.toStdString();
    }
    EXPECT_TRUE(items().empty());
    EXPECT_TRUE(fs.trashed.isEmpty());
}

TEST_F(CaptureCoordinatorTest, AScreenshotOfUnknownAgeIsNotFresh) {
    int freshCalls = 0;
    coordinator->onFreshScreenshotFile = [&](const QByteArray&, const QString&) { return ++freshCalls, true; };
    coordinator->nameNewScreenshot = [] { return std::optional<QString>(QStringLiteral("Named")); };
    putShot("Screenshot undated.png", 0, testimage::encoded(30, 20, "PNG"));
    fs.file(shots + "/Screenshot undated.png")->created = QDateTime();
    coordinator->importScreenshotFile(shots + "/Screenshot undated.png");
    const auto stored = items();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].originalFileName, "Screenshot undated");
    EXPECT_EQ(freshCalls, 0);
    EXPECT_TRUE(ready.empty());
}

TEST_F(CaptureCoordinatorTest, ARaceLostToAnotherImportKeepsTheStoredItemAndNoOrphans) {
    const QByteArray png = testimage::encoded(50, 50, "PNG");
    std::optional<ClipboardItem> winner, loser;
    ImageImport first{png, "png", std::nullopt, ItemSource::clipboard, {}, {}, false,
                      [&](const ClipboardItem& item) { winner = item; }};
    first.run(*repository, images, marrowdeck::Date{});
    const QStringList filesOfWinner = imageFolder();
    // The second import of the same bytes missed the look-up before the first recorded.
    ImageImport second = first;
    second.recognizeText = true;
    second.completion = [&](const ClipboardItem& item) { loser = item; };
    second.storeAndRecord(*repository, images, marrowdeck::Date{},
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
    coordinator->nameNewScreenshot = [] { return std::optional<QString>(QStringLiteral("Terminal – 9:00")); };
    QList<QPair<QString, bool>> fresh;
    coordinator->onFreshScreenshotFile = [](const QByteArray&, const QString& ext) { return ext == "png"; };
    coordinator->onFreshScreenshot = [&](const ClipboardItem& item, bool copied) {
        fresh.append({QString::fromStdString(item.preview), copied});
    };
    putShot("Screenshot from today.png", 59, testimage::encoded(30, 20, "PNG", Qt::red));
    putShot("Screenshot older.png", 60, testimage::encoded(30, 20, "PNG", Qt::blue));
    putShot("holiday.png", 5, testimage::encoded(30, 20, "PNG", Qt::green));
    coordinator->startScreenshotWatcher();
    ASSERT_TRUE(coordinator->screenshotWatcherRunning());
    clock.advance(1);

    EXPECT_EQ(items().size(), 3u);
    ASSERT_EQ(fresh.size(), 2);  // the 59 s one and the 5 s one; the 60 s one is old
    EXPECT_EQ(fresh[0].first, "Terminal – 9:00 \u00B7 30\u00D720");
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

TEST_F(CaptureCoordinatorTest, OwnDownloadsAreSkippedForFiveMinutes) {
    const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    fs.addFolder(downloads);
    std::vector<QString> freshDownloads;
    coordinator->onFreshDownload = [&](const ClipboardItem&, const QString& path) { freshDownloads.push_back(path); };
    FakeFileSystem::File file{testimage::encoded(10, 10, "PNG"), clock.now(), true, false, false, false, {}};
    fs.put(downloads + "/cat.png", file);
    coordinator->noteOwnDownload(downloads + "/cat.png");
    coordinator->importDownload(downloads + "/cat.png");
    EXPECT_TRUE(items().empty());
    EXPECT_FALSE(coordinator->ownDownloads().contains("cat.png"));

    coordinator->noteOwnDownload(downloads + "/cat.png");
    clock.advance(CaptureCoordinator::ownDownloadSeconds + 1);
    coordinator->importDownload(downloads + "/cat.png");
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

TEST_F(CaptureCoordinatorTest, RetentionPrunesAndSweepsOrphans) {
    preferences.set(pref::maxItems, qint64(1));
    coordinator->handleCapture(CapturedContent::image(testimage::encoded(20, 20, "PNG", Qt::red), "png", false), {});
    clock.advance(1);
    coordinator->handleCapture(CapturedContent::image(testimage::encoded(20, 20, "PNG", Qt::blue), "png", false), {});
    QFile(images.pathOf("ORPHAN.png")).open(QIODevice::WriteOnly);
    EXPECT_EQ(imageFolder().size(), 5);
    coordinator->startRetention();
    EXPECT_EQ(items().size(), 1u);
    EXPECT_EQ(imageFolder().size(), 2);
    clock.advance(1);
    coordinator->handleCapture(CapturedContent::text("newest"), {});
    clock.advance(CaptureCoordinator::pruneInterval);
    EXPECT_EQ(items().size(), 1u);
    EXPECT_TRUE(imageFolder().isEmpty());
}

}  // namespace
}  // namespace stashwell
