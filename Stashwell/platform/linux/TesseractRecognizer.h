#pragma once
// Text recognition with Tesseract's English model. One engine is made on first
// use and kept; calls are serialised because an engine is not re-entrant.
// Recognition runs on the calling thread alone: no OpenMP threads are started,
// whatever the environment's OpenMP settings.
#include "platform/TextRecognizer.h"

#include <memory>
#include <mutex>

namespace tesseract {
class TessBaseAPI;
}

namespace stashwell {

class TesseractRecognizer final : public TextRecognizer {
public:
    TesseractRecognizer();
    ~TesseractRecognizer() override;

    Result<std::vector<RecognizedLine>> recognize(const QImage& image) override;

private:
    Result<void> ensureEngine();

    std::mutex mutex_;
    std::unique_ptr<tesseract::TessBaseAPI> engine_;
    bool engineFailed_ = false;
};

}  // namespace stashwell
