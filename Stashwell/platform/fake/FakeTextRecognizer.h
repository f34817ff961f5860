#pragma once
// Recognition that answers the lines a test gave it and counts its calls.
#include "platform/TextRecognizer.h"

#include <atomic>
#include <mutex>

namespace stashwell {

class FakeTextRecognizer final : public TextRecognizer {
public:
    Result<std::vector<RecognizedLine>> recognize(const QImage& image) override {
        ++calls;
        const std::lock_guard lock(mutex_);
        lastSize_ = image.size();
        return lines_;
    }
    void setLines(std::vector<RecognizedLine> lines) {
        const std::lock_guard lock(mutex_);
        lines_ = std::move(lines);
    }
    // One line per text, stacked from the top, each character boxed evenly.
    void setTexts(const QStringList& texts);
    QSize lastSize() {
        const std::lock_guard lock(mutex_);
        return lastSize_;
    }

    std::atomic<int> calls{0};

private:
    std::mutex mutex_;
    std::vector<RecognizedLine> lines_;
    QSize lastSize_;
};

}  // namespace stashwell
