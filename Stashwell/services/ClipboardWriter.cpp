/*
 * Clipboard changes are bracketed by two readings of the pasteboard's change count, and a count
 * that moved is stored as one of our own states, which isOwnState() then answers from. Refusals
 * are logged here and returned as false.
 */
#include "services/ClipboardWriter.h"

#include <QMimeData>

#include "foundation/Log.h"
#include "platform/Pasteboard.h"

namespace stashwell {

std::int64_t ClipboardWriter::changeCount() const { return pasteboard_.changeCount(); }

void ClipboardWriter::remember(std::int64_t before) {
    // Also after a refused write: whatever state the attempt left must not
    // come back into the history as a copy of the user's.
    const std::int64_t after = pasteboard_.changeCount();
    // An unchanged count means no new state arose; storing it would mark content already there,
    // perhaps the user's copy, as ours.
    if (after == before) return;
    // The set has no order, so it is emptied whole: with 50 counts held, the next leaves just
    // itself.
    if (ownStates_.size() >= rememberedStates) ownStates_.clear();
    ownStates_.insert(after);
}

bool ClipboardWriter::write(std::unique_ptr<QMimeData> content) {
    const std::int64_t before = pasteboard_.changeCount();
    const Result<void> written = pasteboard_.write(std::move(content));
    remember(before);
    if (!written)
        logWarning(logCapture, QStringLiteral("couldn't write to the clipboard: ") + written.error().reason);
    return written.ok();
}

bool ClipboardWriter::writeText(const QString& text, bool concealed) {
    auto content = std::make_unique<QMimeData>();
    content->setText(text);
    // Must precede write(), which takes the content away.
    if (concealed) markConcealed(*content);
    return write(std::move(content));
}

bool ClipboardWriter::writeSelection(const QString& text) {
    // Unlike write() and clear(), this adds nothing to the remembered states.
    const Result<void> written = pasteboard_.writeSelection(text);
    if (!written)
        logWarning(logCapture,
                   QStringLiteral("couldn't set the primary selection: ") + written.error().reason);
    return written.ok();
}

bool ClipboardWriter::clear() {
    const std::int64_t before = pasteboard_.changeCount();
    const Result<void> cleared = pasteboard_.clear();
    remember(before);
    if (!cleared)
        logWarning(logCapture, QStringLiteral("couldn't clear the clipboard: ") + cleared.error().reason);
    return cleared.ok();
}

}  // namespace stashwell
