#include "platform/linux/TesseractRecognizer.h"

#include <omp.h>
#include <tesseract/baseapi.h>
#include <tesseract/resultiterator.h>

namespace stashwell {

namespace {

// Screens in a dark appearance show light text on dark ground, which the
// engine reads far worse than the other way round.
QImage preparedForEngine(const QImage& image) {
    QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
    qint64 sum = 0;
    for (int y = 0; y < gray.height(); y += 4) {
        const uchar* row = gray.constScanLine(y);
        for (int x = 0; x < gray.width(); x += 4) sum += row[x];
    }
    const qint64 samples = qint64((gray.height() + 3) / 4) * ((gray.width() + 3) / 4);
    if (samples > 0 && sum / samples < 110) gray.invertPixels();
    return gray;
}

QRectF normalised(int left, int top, int right, int bottom, int width, int height) {
    const double w = width, h = height;
    return QRectF(left / w, 1.0 - bottom / h, (right - left) / w, (bottom - top) / h);
}

// Tesseract's OpenMP loops ask for several threads each (num_threads
// clauses, which override omp_set_num_threads); on a busy machine their
// spinning makes one screenshot take many times longer. With no active
// parallel levels allowed, every region this thread starts runs on this
// thread alone and OpenMP starts no threads. Both settings belong to the
// calling thread only, so they are made on each thread that recognises.
void runOpenMPOnThisThreadOnly() {
    omp_set_max_active_levels(0);
    omp_set_num_threads(1);
}

}  // namespace

TesseractRecognizer::TesseractRecognizer() = default;

TesseractRecognizer::~TesseractRecognizer() {
    if (engine_) engine_->End();
}

Result<void> TesseractRecognizer::ensureEngine() {
    const PlatformError noEngine{QStringLiteral("the English model could not be loaded")};
    if (engine_) return Result<void>::success();
    if (engineFailed_) return noEngine;
    auto engine = std::make_unique<tesseract::TessBaseAPI>();
    if (engine->Init(nullptr, "eng", tesseract::OEM_LSTM_ONLY) != 0) {
        engineFailed_ = true;
        return noEngine;
    }
    engine->SetPageSegMode(tesseract::PSM_AUTO);
    engine_ = std::move(engine);
    return Result<void>::success();
}

Result<std::vector<RecognizedLine>> TesseractRecognizer::recognize(const QImage& image) {
    std::vector<RecognizedLine> lines;
    if (image.isNull()) return lines;
    const std::lock_guard lock(mutex_);
    runOpenMPOnThisThreadOnly();
    if (const Result<void> engine = ensureEngine(); !engine) return engine.error();
    const QImage gray = preparedForEngine(image);
    engine_->SetImage(gray.constBits(), gray.width(), gray.height(), 1, int(gray.bytesPerLine()));
    engine_->SetSourceResolution(96);
    if (engine_->Recognize(nullptr) != 0) {
        engine_->Clear();
        return PlatformError{QStringLiteral("the engine could not read the image")};
    }
    std::unique_ptr<tesseract::ResultIterator> it(engine_->GetIterator());
    if (it) {
        const int w = gray.width(), h = gray.height();
        do {
            if (it->Empty(tesseract::RIL_SYMBOL)) continue;
            int left = 0, top = 0, right = 0, bottom = 0;
            if (lines.empty() || it->IsAtBeginningOf(tesseract::RIL_TEXTLINE)) {
                RecognizedLine line;
                if (it->BoundingBox(tesseract::RIL_TEXTLINE, &left, &top, &right, &bottom))
                    line.box = normalised(left, top, right, bottom, w, h);
                lines.push_back(std::move(line));
            } else if (it->IsAtBeginningOf(tesseract::RIL_WORD)) {
                lines.back().text += QLatin1Char(' ');
                lines.back().characterBoxes.emplace_back();
            }
            std::unique_ptr<char[]> symbol(it->GetUTF8Text(tesseract::RIL_SYMBOL));
            if (!symbol) continue;
            const QString text = QString::fromUtf8(symbol.get());
            QRectF box;
            if (it->BoundingBox(tesseract::RIL_SYMBOL, &left, &top, &right, &bottom))
                box = normalised(left, top, right, bottom, w, h);
            lines.back().text += text;
            for (qsizetype i = 0; i < text.size(); ++i) lines.back().characterBoxes.push_back(box);
        } while (it->Next(tesseract::RIL_SYMBOL));
    }
    engine_->Clear();
    std::erase_if(lines, [](const RecognizedLine& line) { return line.text.trimmed().isEmpty(); });
    return lines;
}

}  // namespace stashwell
