#include "platform/linux/TesseractRecognizer.h"

#include "platform/linux/TesseractLibrary.h"

#include <QLoggingCategory>

namespace stashwell {

namespace {

Q_LOGGING_CATEGORY(logRecognition, "stashwell.ocr")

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
void runOpenMPOnThisThreadOnly(const TesseractLibrary& library) {
    if (library.setMaxActiveLevels) library.setMaxActiveLevels(0);
    if (library.setNumThreads) library.setNumThreads(1);
}

// The models the engine can load, as it lists its data folder.
QStringList installedModels(const TesseractLibrary& library, tesseract::TessBaseAPI* engine) {
    QStringList models;
    if (char** names = library.availableLanguages(engine)) {
        for (char** name = names; *name; ++name) models.append(QString::fromUtf8(*name));
        library.deleteTextArray(names);
    }
    return models;
}

// The engine's results, released when done.
class ResultIterator {
public:
    ResultIterator(const TesseractLibrary& library, TessResultIterator* iterator)
        : library_(library), iterator_(iterator) {}
    ~ResultIterator() {
        if (iterator_) library_.deleteIterator(iterator_);
    }
    ResultIterator(const ResultIterator&) = delete;
    ResultIterator& operator=(const ResultIterator&) = delete;
    TessResultIterator* get() const { return iterator_; }

private:
    const TesseractLibrary& library_;
    TessResultIterator* iterator_;
};

}  // namespace

TesseractRecognizer::TesseractRecognizer(LocaleLanguages languages)
    : localeLanguages_(std::move(languages)) {}

TesseractRecognizer::~TesseractRecognizer() {
    if (engine_) {
        library_->end(engine_);
        library_->destroy(engine_);
    }
}

Result<void> TesseractRecognizer::ensureEngine() {
    const PlatformError noEngine{QStringLiteral("the English model could not be loaded")};
    if (engine_) return Result<void>::success();
    if (engineFailed_) return noEngine;
    if (!library_) {
        QString failure;
        library_ = TesseractLibrary::load(&failure);
        if (!library_) {
            engineFailed_ = true;
            return PlatformError{QStringLiteral("the text recognizer could not be loaded: ") + failure};
        }
    }
    runOpenMPOnThisThreadOnly(*library_);
    tesseract::TessBaseAPI* engine = library_->create();
    // English first: it is always there, and the engine lists the other
    // installed models only once it has loaded one.
    if (library_->init(engine, nullptr, "eng", tesseract::OEM_LSTM_ONLY) != 0) {
        library_->destroy(engine);
        engineFailed_ = true;
        return noEngine;
    }
    QString languages = recognitionLanguages(localeLanguages_, installedModels(*library_, engine));
    if (languages != u"eng" &&
        library_->init(engine, nullptr, languages.toUtf8().constData(), tesseract::OEM_LSTM_ONLY) != 0) {
        qCWarning(logRecognition, "couldn't load the models %ls; reading English alone",
                  qUtf16Printable(languages));
        languages = QStringLiteral("eng");
        if (library_->init(engine, nullptr, "eng", tesseract::OEM_LSTM_ONLY) != 0) {
            library_->destroy(engine);
            engineFailed_ = true;
            return noEngine;
        }
    }
    qCInfo(logRecognition, "text recognition reads %ls", qUtf16Printable(languages));
    library_->setPageSegMode(engine, tesseract::PSM_AUTO);
    engine_ = engine;
    languagesInUse_ = languages;
    return Result<void>::success();
}

QString TesseractRecognizer::languagesInUse() {
    const std::lock_guard lock(mutex_);
    if (!ensureEngine()) return {};
    return languagesInUse_;
}

Result<std::vector<RecognizedLine>> TesseractRecognizer::recognize(const QImage& image) {
    std::vector<RecognizedLine> lines;
    if (image.isNull()) return lines;
    const std::lock_guard lock(mutex_);
    if (const Result<void> engine = ensureEngine(); !engine) return engine.error();
    const TesseractLibrary& tess = *library_;
    runOpenMPOnThisThreadOnly(tess);
    const QImage gray = preparedForEngine(image);
    tess.setImage(engine_, gray.constBits(), gray.width(), gray.height(), 1, int(gray.bytesPerLine()));
    tess.setSourceResolution(engine_, 96);
    if (tess.recognize(engine_, nullptr) != 0) {
        tess.clear(engine_);
        return PlatformError{QStringLiteral("the engine could not read the image")};
    }
    const ResultIterator results(tess, tess.iterator(engine_));
    if (TessResultIterator* it = results.get()) {
        const TessPageIterator* page = tess.pageIterator(it);
        const int w = gray.width(), h = gray.height();
        do {
            // No box means no symbol here (an empty page or word).
            int left = 0, top = 0, right = 0, bottom = 0;
            if (!tess.boundingBox(page, tesseract::RIL_SYMBOL, &left, &top, &right, &bottom)) continue;
            const QRectF box = normalised(left, top, right, bottom, w, h);
            if (lines.empty() || tess.isAtBeginningOf(page, tesseract::RIL_TEXTLINE)) {
                RecognizedLine line;
                if (tess.boundingBox(page, tesseract::RIL_TEXTLINE, &left, &top, &right, &bottom))
                    line.box = normalised(left, top, right, bottom, w, h);
                lines.push_back(std::move(line));
            } else if (tess.isAtBeginningOf(page, tesseract::RIL_WORD)) {
                lines.back().text += QLatin1Char(' ');
                lines.back().characterBoxes.emplace_back();
            }
            char* symbol = tess.text(it, tesseract::RIL_SYMBOL);
            if (!symbol) continue;
            const QString text = QString::fromUtf8(symbol);
            tess.deleteText(symbol);
            lines.back().text += text;
            for (qsizetype i = 0; i < text.size(); ++i) lines.back().characterBoxes.push_back(box);
        } while (tess.next(it, tesseract::RIL_SYMBOL));
    }
    tess.clear(engine_);
    std::erase_if(lines, [](const RecognizedLine& line) { return line.text.trimmed().isEmpty(); });
    return lines;
}

}  // namespace stashwell
