// What the markup editor costs: one frame of the canvas while a mark is
// dragged (the blurred regions already made), with the guide's marks and
// with 24 shadowed marks, the redaction of a region, and the export of a
// marked-up full-screen screenshot to PNG.
#include <benchmark/benchmark.h>
#include <QGuiApplication>
#include <QPainter>

#include "markup/MarkupEditor.h"
#include "markup/MarkupSamples.h"
#include "markup/RedactionFilter.h"

using namespace stashwell;

namespace {

// The guide's example marks on a 2880 × 1800 screenshot, with a border.
// A screenshot read from a PNG file has no alpha channel.
std::unique_ptr<MarkupEditor> markedUpScreenshot() {
    const auto sample = makeGuideSampleDocument(2880, 1800);
    auto editor = std::make_unique<MarkupEditor>(sample->image().convertToFormat(QImage::Format_RGB32),
                                                 std::nullopt, 2);
    MarkupDocument& doc = editor->document();
    doc.setBorder(sample->border());
    QList<Mark> marks = sample->marks();
    Mark stroke = Mark::highlight({QPointF(900, 500), QPointF(1400, 520), QPointF(1900, 500)});
    stroke.id = QStringLiteral("stroke");
    stroke.color = MarkupColor::yellow;
    marks.append(stroke);
    doc.setMarks(marks);
    return editor;
}

// 24 shadowed marks (arrows, boxes and step badges) over the screenshot.
std::unique_ptr<MarkupEditor> crowdedScreenshot() {
    auto editor = markedUpScreenshot();
    QList<Mark> marks;
    for (int i = 0; i < 24; ++i) {
        const QPointF at(180 + (i % 6) * 440, 200 + (i / 6) * 380);
        Mark mark = i % 3 == 0   ? Mark::arrow(at, at + QPointF(260, 140))
                    : i % 3 == 1 ? Mark::box(QRectF(at, QSizeF(300, 180)))
                                 : Mark::step(at + QPointF(100, 100), i / 3 + 1);
        mark.id = QString::number(i);
        marks.append(mark);
    }
    editor->document().setMarks(marks);
    return editor;
}

// One frame of the canvas while the document's second mark is dragged, on
// a screen of `dpr` device pixels per point.
void paintFramesWhileDragging(benchmark::State& state, MarkupEditor& editor, int dpr = 1) {
    MarkupDocument& doc = editor.document();
    // The canvas's picture: 760 × 386 points less the margins.
    const QRectF canvas = editor.canvasRect();
    const double scale = std::min(732 / canvas.width(), 358 / canvas.height());
    QImage frame(int(canvas.width() * scale) * dpr, int(canvas.height() * scale) * dpr,
                 QImage::Format_ARGB32_Premultiplied);
    frame.setDevicePixelRatio(dpr);
    const Mark box = doc.marks()[1];
    int step = 0;
    for (auto _ : state) {
        doc.replaceMark(box.offsetBy(++step % 40, 0));  // a drag moves the box
        frame.fill(Qt::transparent);
        QPainter painter(&frame);
        painter.scale(scale, scale);
        painter.translate(-canvas.topLeft());
        editor.picture().draw(painter);
    }
}

void BM_CanvasFrame(benchmark::State& state) {
    auto editor = markedUpScreenshot();
    paintFramesWhileDragging(state, *editor);
}
BENCHMARK(BM_CanvasFrame)->Unit(benchmark::kMillisecond);

void BM_CanvasFrameWith24Shadows(benchmark::State& state) {
    auto editor = crowdedScreenshot();
    paintFramesWhileDragging(state, *editor, int(state.range(0)));
}
BENCHMARK(BM_CanvasFrameWith24Shadows)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_Redaction(benchmark::State& state) {
    const QImage screenshot = makeSampleScreenshot(2880, 1800);
    const QRect region(0, 0, int(state.range(0)), int(state.range(0)) / 4);
    for (auto _ : state) benchmark::DoNotOptimize(redactedImage(screenshot, region, 2880 / 340.0));
}
BENCHMARK(BM_Redaction)->Arg(400)->Arg(1600)->Unit(benchmark::kMillisecond);

void BM_ExportPNG(benchmark::State& state) {
    auto editor = markedUpScreenshot();
    for (auto _ : state) benchmark::DoNotOptimize(editor->exportPNG());
}
BENCHMARK(BM_ExportPNG)->Unit(benchmark::kMillisecond);

void BM_RenderImage(benchmark::State& state) {
    auto editor = markedUpScreenshot();
    for (auto _ : state) benchmark::DoNotOptimize(editor->picture().renderImage());
}
BENCHMARK(BM_RenderImage)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
