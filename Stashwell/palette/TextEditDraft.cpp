#include "palette/TextEditDraft.h"

#include "MarrowdeckCore/History/HistoryRepository.h"
#include "foundation/Log.h"
#include "foundation/Publish.h"
#include "palette/PaletteText.h"

namespace stashwell {

TextEditDraft::TextEditDraft(marrowdeck::HistoryRepository& repository, Clock& clock, QObject* parent)
    : QObject(parent), repository_(repository), save_(clock, delaySeconds, [this] { commit(); }) {}

void TextEditDraft::schedule(const QString& itemID, const QString& text) {
    pending_ = Edit{itemID, text};
    save_.trigger();
}

TextEditDraft::Outcome TextEditDraft::commit() {
    save_.cancel();
    if (!pending_) return Outcome::nothingPending;
    const Edit edit = std::move(*pending_);
    pending_.reset();
    if (paletteText::trimmedWhitespace(edit.text).isEmpty()) return Outcome::emptied;
    std::optional<marrowdeck::ClipboardItem> stored;
    try {
        stored = repository_.editText(edit.id.toStdString(), edit.text.toStdString());
    } catch (const std::exception& error) {
        logWarning(logEdit, QStringLiteral("could not save edit: ") + QString::fromUtf8(error.what()));
        emit saveFailed(QStringLiteral("Couldn't save your edit"));
        // Kept, but not tried again on its own: the next save the user
        // brings about (Ctrl+S, leaving the editor, a paste) tries it again,
        // and until one succeeds nothing says it was saved.
        if (!pending_) pending_ = edit;
        return Outcome::failed;
    }
    if (!stored) return Outcome::itemGone;
    publish(*this, savedToken_, savedToken_ + 1, &TextEditDraft::savedTokenChanged);
    return Outcome::saved;
}

void TextEditDraft::cancel(const QString& itemID) {
    if (!pending_ || pending_->id != itemID) return;
    save_.cancel();
    pending_.reset();
}

}  // namespace stashwell
