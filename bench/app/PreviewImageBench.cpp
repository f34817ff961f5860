// What showing a huge image in the palette's detail pane costs the main
// thread and the memory: a PNG of 10000 × 10000 pixels (a few hundred KB on
// disk), read whole through the image store as the pane once did, against
// the preview pictures decoded on a worker at the size drawn.
#include "platform/Clock.h"
#include "platform/WorkQueue.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeTextRecognizer.h"
#include "platform/fake/InlineWorkQueues.h"
#include "services/ImageStore.h"
#include "views/detail/PreviewImages.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <fstream>
#include <string>
#include <thread>

using namespace stashwell;

namespace {

constexpr int side = 10000;
constexpr int imageCount = 5;  // images shown one after the other

// A figure of /proc/self/status ("VmRSS:", "VmHWM:"), in MB.
double statusMB(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0) return std::stod(line.substr(field.size())) / 1024;
    return 0;
}

double residentMB() { return statusMB("VmRSS:"); }
double peakResidentMB() { return statusMB("VmHWM:"); }

// From here on, the peak is measured anew.
void resetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

// A long page: a white sheet with lines of grey "text" blocks, stored as PNG.
struct HugeImages {
    HugeImages() {
        QImage page(side, side, QImage::Format_RGB32);
        page.fill(Qt::white);
        {
            QPainter painter(&page);
            QRandomGenerator random(7);
            for (int y = 40; y < side - 40; y += 36)
                for (int x = 40; x < side - 400; x += 80 + int(random.bounded(300)))
                    painter.fillRect(x, y, 40 + int(random.bounded(260)), 14, QColor(90, 90, 100));
        }
        const QString first = images.pathOf(QStringLiteral("page-0.png"));
        page.save(first, "PNG");
        for (int i = 1; i < imageCount; ++i)
            QFile::copy(first, images.pathOf(QStringLiteral("page-%1.png").arg(i)));
        fileBytes = QFile(first).size();
    }
    marrowdeck::ClipboardItem item(int i) const {
        marrowdeck::ClipboardItem item;
        item.contentType = marrowdeck::ContentType::image;
        item.imageFile = QStringLiteral("page-%1.png").arg(i).toStdString();
        return item;
    }
    QTemporaryDir dir;
    FakeTextRecognizer recognizer;
    InlineWorkQueue recognition;
    ImageStore images{dir.filePath(QStringLiteral("Images")), recognizer, recognition};
    qint64 fileBytes = 0;
};

HugeImages& huge() {
    static HugeImages made;
    return made;
}

// A worker thread per posted work, joined before the next step.
struct ThreadQueue final : WorkQueue {
    void post(std::function<void()> work) override { threads.emplace_back(std::move(work)); }
    void join() {
        for (std::thread& thread : threads) thread.join();
        threads.clear();
    }
    std::vector<std::thread> threads;
};

// Before: the pane read the image whole on the main thread, and the store
// kept up to twelve such images.
void BM_ShowHugeImage_WholeOnTheMainThread(benchmark::State& state) {
    HugeImages& setup = huge();
    double blockedMs = 0, grownMB = 0, peakMB = 0;
    for (auto _ : state) {
        FakeTextRecognizer recognizer;
        InlineWorkQueue recognition;
        ImageStore images(setup.images.directory(), recognizer, recognition);
        const double before = residentMB();
        resetPeak();
        QElapsedTimer blocked;
        blocked.start();
        for (int i = 0; i < imageCount; ++i) benchmark::DoNotOptimize(images.image(setup.item(i)));
        blockedMs = double(blocked.nsecsElapsed()) / 1e6 / imageCount;
        grownMB = residentMB() - before;
        peakMB = peakResidentMB() - before;
        state.SetIterationTime(blockedMs / 1000);
    }
    state.counters["fileKB"] = double(setup.fileBytes) / 1024;
    state.counters["mainThreadMsPerImage"] = blockedMs;
    state.counters["residentGrowthMB"] = grownMB;
    state.counters["peakGrowthMB"] = peakMB;
}
BENCHMARK(BM_ShowHugeImage_WholeOnTheMainThread)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

// After: the pane asks for the picture at the size drawn; a worker decodes
// it and the main thread only files the result.
void BM_ShowHugeImage_PreviewPicture(benchmark::State& state) {
    HugeImages& setup = huge();
    const QSize box = PreviewImages::largestRoom() * state.range(0);
    double blockedMs = 0, workerMs = 0, grownMB = 0, peakMB = 0;
    for (auto _ : state) {
        PreviewImages::clearCache();
        FakeClock clock;
        ThreadQueue worker;
        QObject view;
        const double before = residentMB();
        resetPeak();
        qint64 blockedNs = 0, workerNs = 0;
        for (int i = 0; i < imageCount; ++i) {
            const QString path = setup.images.pathOf(QString::fromStdString(*setup.item(i).imageFile));
            QElapsedTimer timer;
            timer.start();
            PreviewImages::load(path, box, worker, clock, &view,
                                [](const QImage& image) { benchmark::DoNotOptimize(image.constBits()); });
            blockedNs += timer.nsecsElapsed();
            timer.restart();
            worker.join();  // the main thread would go on with its events meanwhile
            workerNs += timer.nsecsElapsed();
            timer.restart();
            clock.advance(0);  // the picture handed over on the main thread
            blockedNs += timer.nsecsElapsed();
        }
        blockedMs = double(blockedNs) / 1e6 / imageCount;
        workerMs = double(workerNs) / 1e6 / imageCount;
        grownMB = residentMB() - before;
        peakMB = peakResidentMB() - before;
        state.SetIterationTime(blockedMs / 1000);
    }
    state.counters["mainThreadMsPerImage"] = blockedMs;
    state.counters["workerMsPerImage"] = workerMs;
    state.counters["residentGrowthMB"] = grownMB;
    state.counters["peakGrowthMB"] = peakMB;
    state.counters["cacheMB"] = double(PreviewImages::cachedBytes()) / 1024 / 1024;
}
BENCHMARK(BM_ShowHugeImage_PreviewPicture)
    ->Arg(1)
    ->Arg(2)
    ->ArgName("pixelsPerPoint")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
