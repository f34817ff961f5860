#pragma once
// Text recognition with Tesseract, in the languages of the user's locale whose
// models are installed, and English. The library is loaded and one engine
// made on first use, then kept; calls are serialised because an engine is not
// re-entrant. Recognition runs on the calling thread alone: no
// OpenMP threads are started, whatever the environment's OpenMP settings.
#include "platform/TextRecognizer.h"
#include "platform/linux/RecognitionLanguages.h"

#include <mutex>

namespace tesseract {
class TessBaseAPI;
}

namespace stashwell {

struct TesseractLibrary;

class TesseractRecognizer final : public TextRecognizer {
public:
    explicit TesseractRecognizer(LocaleLanguages languages = LocaleLanguages::fromEnvironment());
    ~TesseractRecognizer() override;

    Result<std::vector<RecognizedLine>> recognize(const QImage& image) override;

    // The models the engine reads with, e.g. "deu+eng"; the engine is made
    // first when it is not yet. Empty when it cannot be made.
    QString languagesInUse();

private:
    Result<void> ensureEngine();

    std::mutex mutex_;
    const LocaleLanguages localeLanguages_;
    QString languagesInUse_;
    const TesseractLibrary* library_ = nullptr;
    tesseract::TessBaseAPI* engine_ = nullptr;
    bool engineFailed_ = false;
};

}  // namespace stashwell
