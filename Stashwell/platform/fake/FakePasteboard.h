#pragma once
// In-memory clipboard for tests: other programs' copies are simulated with
// copyFromElsewhere(); every write of ours is kept for inspection.
#include "platform/Pasteboard.h"

namespace stashwell {

class FakePasteboard final : public Pasteboard {
public:
    FakePasteboard();
    ~FakePasteboard() override;

    bool announcesChanges() const override { return announces; }
    std::int64_t changeCount() const override { return count_; }
    QStringList types() const override;
    std::optional<QString> text() const override;
    std::optional<QByteArray> data(const QString& type) const override;
    Result<void> write(std::unique_ptr<QMimeData> content) override;
    Result<void> clear() override;
    Result<void> writeSelection(const QString& text) override {
        if (!acceptsWrites) return PlatformError{QStringLiteral("the selection refused the write")};
        selection = text;
        return Result<void>::success();
    }

    // Another program puts `content` on the clipboard.
    void copyFromElsewhere(std::unique_ptr<QMimeData> content);
    void copyTextFromElsewhere(const QString& text);

    // The current state as written, or null when empty.
    const QMimeData* current() const { return content_.get(); }

    bool acceptsWrites = true;  // false: the system refuses our writes
    // Types whose reads fail, as when the owner does not answer in time.
    QStringList unreadableTypes;
    bool announces = true;             // false: copies from elsewhere are seen only by polling
    int writeCount = 0;                // write() and clear() calls
    std::optional<QString> selection;  // the primary selection, as we wrote it

private:
    std::unique_ptr<QMimeData> content_;
    std::int64_t count_ = 0;
};

}  // namespace stashwell
