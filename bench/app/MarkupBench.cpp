// What the markup editor costs: one frame of the canvas while a mark is
// dragged (the blurred regions already made), the redaction of a region,
// and the export of a marked-up full-screen screenshot to PNG.
#include <benchmark/benchmark.h>
#include <QGuiApplication>
#include <QPainter>

#include "markup/MarkupDocument.h"
#include "markup/MarkupSamples.h"
#include "markup/RedactionFilter.h"

using namespace stashwell;

namespace {

// The guide's example marks on a 2880 × 1800 screenshot, with a border.
// A screenshot read from a PNG file has no alpha channel.
std::unique_ptr<MarkupDocument> markedUpScreenshot() {
    const auto sample = makeGuideSampleDocument(2880, 1800);
    auto doc = std::make_unique<MarkupDocument>(sample->image().convertToFormat(QImage::Format_RGB32),
                                                std::nullopt, 2);
    doc->setBorder(sample->border());
    QList<Mark> marks = sample->marks();
    Mark stroke = Mark::highlight({QPointF(900, 500), QPointF(1400, 520), QPointF(1900, 500)});
    stroke.id = QStringLiteral("stroke");
    stroke.color = MarkupColor::yellow;
    marks.append(stroke);
    doc->setMarks(marks);
    return doc;
}

void BM_CanvasFrame(benchmark::State& state) {
    auto doc = markedUpScreenshot();
    // The canvas's picture: 760 × 386 points less the margins.
    const QRectF canvas = doc->canvasRect();
    const double scale = std::min(732 / canvas.width(), 358 / canvas.height());
    QImage frame(int(canvas.width() * scale), int(canvas.height() * scale),
                 QImage::Format_ARGB32_Premultiplied);
    const Mark box = doc->marks()[1];
    int step = 0;
    for (auto _ : state) {
        doc->replaceMark(box.offsetBy(++step % 40, 0));  // a drag moves the box
        frame.fill(Qt::transparent);
        QPainter painter(&frame);
        painter.scale(scale, scale);
        painter.translate(-canvas.topLeft());
        doc->draw(painter);
    }
}
BENCHMARK(BM_CanvasFrame)->Unit(benchmark::kMillisecond);

void BM_Redaction(benchmark::State& state) {
    const QImage screenshot = makeSampleScreenshot(2880, 1800);
    const QRect region(0, 0, int(state.range(0)), int(state.range(0)) / 4);
    for (auto _ : state) benchmark::DoNotOptimize(redactedImage(screenshot, region, 2880 / 340.0));
}
BENCHMARK(BM_Redaction)->Arg(400)->Arg(1600)->Unit(benchmark::kMillisecond);

void BM_ExportPNG(benchmark::State& state) {
    auto doc = markedUpScreenshot();
    for (auto _ : state) benchmark::DoNotOptimize(doc->exportPNG());
}
BENCHMARK(BM_ExportPNG)->Unit(benchmark::kMillisecond);

void BM_RenderImage(benchmark::State& state) {
    auto doc = markedUpScreenshot();
    for (auto _ : state) benchmark::DoNotOptimize(doc->renderImage());
}
BENCHMARK(BM_RenderImage)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
