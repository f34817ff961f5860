// The capture road on a real X server: other programs copy with xclip, the
// X11 clipboard backend sees it, the monitor and the coordinator record it in
// a real history, and the folder watcher imports a screenshot file whose text
// Tesseract reads.
#include "MarrowdeckCore/History/HistoryRepository.h"
#include "MarrowdeckCore/History/SearchScope.h"
#include "foundation/Preferences.h"
#include "platform/fake/FakeUserDefaults.h"
#include "platform/fake/FakeWorkspace.h"
#include "platform/linux/LinuxFileSystem.h"
#include "platform/linux/ProcProcessList.h"
#include "platform/linux/QtClock.h"
#include "platform/linux/TesseractRecognizer.h"
#include "platform/linux/ThreadWorkQueues.h"
#include "platform/linux/X11Pasteboard.h"
#include "services/CaptureCoordinator.h"
#include "services/ClipboardMonitor.h"
#include "services/ClipboardWriter.h"
#include "services/ImageStore.h"
#include "support/qt/DesktopHands.h"

#include <gtest/gtest.h>
#include <QBuffer>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QMimeData>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

namespace stashwell {
namespace {

using marrowdeck::ClipboardItem;

using testsupport::copyWithXclip;

QByteArray pngWithText(const QString& text) {
    QImage image(900, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(36);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(40, 110, text);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

class CaptureEndToEndTest : public ::testing::Test {
protected:
    CaptureEndToEndTest() {
        preferences.set(pref::screenshotImportEnabled, true);
        preferences.set(pref::screenshotFolderPath, std::optional<QString>(shots.path()));
        preferences.set(pref::downloadImportEnabled, false);
        coordinator = std::make_unique<CaptureCoordinator>(
            *repository, images, preferences, files, clock,
            CaptureCoordinator::Workers{workQueues.concurrent(), *watcherQueue});
        monitor =
            std::make_unique<ClipboardMonitor>(pasteboard, writer, preferences, workspace, processes, clock);
        QObject::connect(monitor.get(), &ClipboardMonitor::captured, coordinator.get(),
                         &CaptureCoordinator::handleCapture);
        monitor->start();
        coordinator->startScreenshotWatcher();
    }
    ~CaptureEndToEndTest() override {
        monitor.reset();
        coordinator.reset();
        QThreadPool::globalInstance()->waitForDone();
    }

    std::vector<ClipboardItem> items() const {
        return repository->searchText("", marrowdeck::SearchScope::all(), 100);
    }
    bool hasText(const std::string& text) const {
        for (const ClipboardItem& item : items())
            if (item.text == text) return true;
        return false;
    }
    bool waitFor(const std::function<bool()>& condition) { return QTest::qWaitFor(condition, 60000); }

    QTemporaryDir data;
    QTemporaryDir shots;
    FakeUserDefaults defaults;
    Preferences preferences{defaults};
    FakeWorkspace workspace;
    X11Pasteboard pasteboard;
    ClipboardWriter writer{pasteboard};
    QtClock clock;
    LinuxFileSystem files;
    ProcProcessList processes;
    ThreadWorkQueues workQueues;
    TesseractRecognizer recognizer;
    std::unique_ptr<WorkQueue> recognition = workQueues.makeSerialQueue();
    ImageStore images{data.filePath(QStringLiteral("Images")), recognizer, *recognition};
    std::shared_ptr<marrowdeck::HistoryRepository> repository =
        std::make_shared<marrowdeck::HistoryRepository>(std::make_shared<marrowdeck::HistoryDatabase>(
            data.filePath(QStringLiteral("history.sqlite")).toStdString()));
    std::unique_ptr<WorkQueue> watcherQueue = workQueues.makeSerialQueue();
    std::unique_ptr<CaptureCoordinator> coordinator;
    std::unique_ptr<ClipboardMonitor> monitor;
};

TEST_F(CaptureEndToEndTest, CopiesOfOtherProgramsBecomeHistoryRows) {
    copyWithXclip("hello from xclip");
    ASSERT_TRUE(waitFor([&] { return hasText("hello from xclip"); }));
    copyWithXclip("hello from xclip");
    copyWithXclip("second text");
    ASSERT_TRUE(waitFor([&] { return hasText("second text"); }));
    EXPECT_EQ(items().size(), 2u);  // the repeated text bumped its row

    // Not recorded: a password offered with the manager's hint, a copied
    // file, blank text. A later copy shows that all of them were looked at.
    QProcess concealed;
    concealed.setStandardOutputFile(QProcess::nullDevice());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("STASHWELL_TEST_CLIPBOARD_OWNER"), QStringLiteral("1"));
    concealed.setProcessEnvironment(environment);
    concealed.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=ClipboardOwner.OffersAConcealedPassword")},
                    QIODevice::ReadOnly);
    ASSERT_TRUE(waitFor([&] { return pasteboard.text() == QStringLiteral("hunter2-password"); }));
    QTest::qWait(1000);  // two polls
    copyWithXclip("file:///etc/hostname\n", QStringLiteral("text/uri-list"));
    QTest::qWait(1000);
    copyWithXclip("   \n\t ");
    QTest::qWait(1000);
    copyWithXclip("after the skipped ones");
    ASSERT_TRUE(waitFor([&] { return hasText("after the skipped ones"); }));
    concealed.kill();
    concealed.waitForFinished();
    EXPECT_EQ(items().size(), 3u);
    EXPECT_FALSE(hasText("hunter2-password"));

    // An image on the clipboard becomes an image item with its file and thumbnail.
    copyWithXclip(pngWithText(QStringLiteral("clipboard image")), QStringLiteral("image/png"));
    ASSERT_TRUE(waitFor([&] {
        for (const ClipboardItem& item : items())
            if (item.isImage()) return true;
        return false;
    }));
    for (const ClipboardItem& item : items()) {
        if (!item.isImage()) continue;
        EXPECT_EQ(item.source, marrowdeck::ItemSource::clipboard);
        ASSERT_TRUE(item.imageFile && item.thumbFile);
        EXPECT_TRUE(QFile::exists(images.pathOf(QString::fromStdString(*item.imageFile))));
        EXPECT_TRUE(QFile::exists(images.pathOf(QString::fromStdString(*item.thumbFile))));
    }
}

TEST_F(CaptureEndToEndTest, RapidCopiesAreEachRecorded) {
    // The monitor reads the clipboard as soon as another program takes it
    // over, so copies 50 ms apart (far closer than any timed poll) are not
    // lost between two looks. Closer still, a copy's owner can be replaced
    // before anyone could ask it for its text.
    ASSERT_FALSE(monitor->isPolling());
    constexpr int copies = 12;
    for (int i = 0; i < copies; ++i) {
        copyWithXclip("rapid copy " + QByteArray::number(i));
        QTest::qWait(50);
    }
    ASSERT_TRUE(waitFor([&] { return hasText("rapid copy " + std::to_string(copies - 1)); }));
    for (int i = 0; i < copies; ++i) EXPECT_TRUE(hasText("rapid copy " + std::to_string(i))) << i;
}

TEST_F(CaptureEndToEndTest, AScreenshotFileIsImportedWithSearchableText) {
    ASSERT_TRUE(coordinator->screenshotWatcherRunning());
    QFile file(shots.filePath(QStringLiteral("Screenshot from today.png")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(pngWithText(QStringLiteral("Invoice 4711 approved")));
    file.close();
    ASSERT_TRUE(
        waitFor([&] { return !repository->searchText("4711", marrowdeck::SearchScope::all(), 10).empty(); }));
    const auto found = repository->searchText("4711", marrowdeck::SearchScope::all(), 10);
    EXPECT_EQ(found[0].source, marrowdeck::ItemSource::screenshotFolder);
    EXPECT_EQ(found[0].originalFileName, "Screenshot from today");
}

// Run as a separate program by the test above: owns the clipboard with a
// password and the password manager's hint until it is ended.
TEST(ClipboardOwner, OffersAConcealedPassword) {
    if (qEnvironmentVariableIsEmpty("STASHWELL_TEST_CLIPBOARD_OWNER")) GTEST_SKIP();
    auto content = new QMimeData;
    content->setText(QStringLiteral("hunter2-password"));
    markConcealed(*content);
    QGuiApplication::clipboard()->setMimeData(content);
    QTest::qWait(30000);
}

// Run by the end-to-end script: writes a PNG with a line of text to the file
// that STASHWELL_TEST_IMAGE names.
TEST(ClipboardOwner, WritesATextImage) {
    const QString path = qEnvironmentVariable("STASHWELL_TEST_IMAGE");
    if (path.isEmpty()) GTEST_SKIP();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(pngWithText(qEnvironmentVariable("STASHWELL_TEST_IMAGE_TEXT")));
}

}  // namespace
}  // namespace stashwell
