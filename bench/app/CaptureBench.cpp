// What a copy costs on its way into the history, and what reading the text
// of a full-screen screenshot costs.
#include "MarrowdeckCore/History/HistoryRepository.h"
#include "foundation/Preferences.h"
#include "platform/SerialQueue.h"
#include "platform/fake/InlineWorkQueues.h"
#include "platform/linux/JsonFileUserDefaults.h"
#include "platform/linux/LinuxFileSystem.h"
#include "platform/linux/QtClock.h"
#include "platform/linux/TesseractRecognizer.h"
#include "services/CaptureCoordinator.h"
#include "services/ImageImport.h"
#include "services/ImageStore.h"

#include <benchmark/benchmark.h>
#include <QBuffer>
#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <QTemporaryDir>

using namespace stashwell;

namespace {

struct Setup {
    QTemporaryDir dir;
    JsonFileUserDefaults defaults{dir.filePath("defaults.json")};
    Preferences preferences{defaults};
    TesseractRecognizer recognizer;
    SerialQueue recognition;  // text recognition off the capture path, as in the app
    ImageStore images{dir.filePath("Images"), recognizer, recognition};
    std::shared_ptr<marrowdeck::HistoryRepository> repository =
        std::make_shared<marrowdeck::HistoryRepository>(
            std::make_shared<marrowdeck::HistoryDatabase>(dir.filePath("history.sqlite").toStdString()));
    // Background work is kept, not run: the bench measures the main thread's share.
    struct HeldQueue final : WorkQueue {
        std::vector<std::function<void()>> queued;
        void post(std::function<void()> work) override { queued.push_back(std::move(work)); }
    } background;
    InlineWorkQueue watchers;
    LinuxFileSystem files;
    QtClock clock;
    CaptureCoordinator coordinator{*repository, images, preferences, files, clock, {background, watchers}};
};

// A 1920×1080 screen: a light window with a title bar, a sidebar and lines of text.
QImage screenshot() {
    QImage image(1920, 1080, QImage::Format_RGB32);
    image.fill(QColor(236, 236, 240));
    QPainter painter(&image);
    painter.fillRect(0, 0, 1920, 40, QColor(60, 60, 70));
    painter.fillRect(0, 40, 320, 1040, QColor(220, 222, 228));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(16);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(20, 26, QStringLiteral("Quarterly planning - Notes"));
    painter.setPen(Qt::black);
    for (int i = 0; i < 12; ++i) painter.drawText(24, 80 + 28 * i, QStringLiteral("Folder %1").arg(i + 1));
    for (int i = 0; i < 30; ++i)
        painter.drawText(
            360, 80 + 32 * i,
            QStringLiteral("Line %1: the invoice 4711 was approved on Monday and sent to finance.").arg(i));
    return image;
}

QByteArray png(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

void BM_RecordTextCopy(benchmark::State& state) {
    Setup setup;
    int n = 0;
    for (auto _ : state)
        setup.coordinator.handleCapture(
            CapturedContent::text(QStringLiteral("copied text number %1 with some words").arg(n++)),
            SourceApp{QStringLiteral("org.gnome.TextEditor"), QStringLiteral("Text Editor")});
}
BENCHMARK(BM_RecordTextCopy)->Unit(benchmark::kMicrosecond);

void BM_HandOffImageCopyOnMainThread(benchmark::State& state) {
    Setup setup;
    const QByteArray bytes = png(screenshot());
    for (auto _ : state) {
        setup.coordinator.handleCapture(CapturedContent::image(bytes, QStringLiteral("png"), false),
                                        SourceApp{});
        setup.background.queued.clear();
    }
}
BENCHMARK(BM_HandOffImageCopyOnMainThread)->Unit(benchmark::kMicrosecond);

void BM_ImportScreenshotInWorker(benchmark::State& state) {
    Setup setup;
    const QImage image = screenshot();
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QImage variant = image;
        variant.setPixel(0, 0, qRgb(n % 256, n / 256 % 256, 1));
        ++n;
        const ImageImport import{png(variant), QStringLiteral("png"),
                                 std::nullopt, marrowdeck::ItemSource::clipboard,
                                 {},           {},
                                 false,        {}};
        state.ResumeTiming();
        import.run(*setup.repository, setup.images, std::chrono::system_clock::now());
    }
}
BENCHMARK(BM_ImportScreenshotInWorker)->Unit(benchmark::kMillisecond);

void BM_RecognizeScreenshot1080p(benchmark::State& state) {
    TesseractRecognizer recognizer;
    const QImage image = screenshot();
    // The engine's one-time start; without an engine there is nothing to measure.
    if (!recognizer.recognize(QImage(64, 64, QImage::Format_RGB32))) {
        state.SkipWithError("the recognition engine could not start");
        return;
    }
    std::size_t lines = 0;
    for (auto _ : state) lines = recognizer.recognize(image).value().size();
    state.counters["lines"] = double(lines);
}
BENCHMARK(BM_RecognizeScreenshot1080p)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
