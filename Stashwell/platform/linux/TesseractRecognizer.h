#pragma once
// Text recognition with Tesseract's English model. The library is loaded and
// one engine made on first use, then kept; calls are serialised because an
// engine is not re-entrant. Recognition runs on the calling thread alone: no
// OpenMP threads are started, whatever the environment's OpenMP settings.
#include "platform/TextRecognizer.h"

#include <mutex>

namespace tesseract {
class TessBaseAPI;
}

namespace stashwell {

struct TesseractLibrary;

class TesseractRecognizer final : public TextRecognizer {
public:
    TesseractRecognizer();
    ~TesseractRecognizer() override;

    Result<std::vector<RecognizedLine>> recognize(const QImage& image) override;

private:
    Result<void> ensureEngine();

    std::mutex mutex_;
    const TesseractLibrary* library_ = nullptr;
    tesseract::TessBaseAPI* engine_ = nullptr;
    bool engineFailed_ = false;
};

}  // namespace stashwell
