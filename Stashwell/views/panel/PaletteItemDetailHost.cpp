/*
 * Passes an item detail's requests on to the palette model's parts and keeps nothing but the
 * reference to the model, which must outlive it. Since the text draft lives in the model, hosts
 * over the same model work on the same draft.
 */
#include "views/panel/PaletteItemDetailHost.h"

#include "palette/PaletteModel.h"

namespace stashwell {

PaletteItemDetailHost::PaletteItemDetailHost(PaletteModel& model, QObject* parent)
    : ItemDetailHost(parent), model_(model) {
    // These connect signal to signal, so the detail can listen to its host without knowing the
    // model.
    connect(&model_.status(), &PaletteStatus::targetAppChanged, this, &ItemDetailHost::pasteTargetChanged);
    connect(&model_.textEditDraft(), &TextEditDraft::savedTokenChanged, this, &ItemDetailHost::textSaved);
}

bool PaletteItemDetailHost::handleEditorKey(const PaletteKeyEvent& event) { return model_.handleKey(event); }

void PaletteItemDetailHost::scheduleTextEdit(const QString& itemID, const QString& text) {
    model_.textEditDraft().schedule(itemID, text);
}

void PaletteItemDetailHost::cancelTextEdit(const QString& itemID) { model_.textEditDraft().cancel(itemID); }

// Scheduling and cancelling name the item, but a commit does not: it acts on whatever the draft
// holds.
void PaletteItemDetailHost::commitTextEdit() { model_.textEditDraft().commit(); }

void PaletteItemDetailHost::openMarkup(const marrowdeck::ClipboardItem& item) {
    model_.markupSession().open(item);
}

void PaletteItemDetailHost::toggleSensitiveBlur(const marrowdeck::ClipboardItem& item) {
    model_.sensitiveBlur().toggle(item);
}

void PaletteItemDetailHost::saveSelected() { model_.savePicker().openForSelection(); }

void PaletteItemDetailHost::copyText(const QString& text, bool recordInHistory) {
    // Only the first flag is the caller's choice; pasteText below fixes both of its flags to
    // false.
    model_.send(command::CopyText{text, recordInHistory, false});
}

void PaletteItemDetailHost::pasteText(const QString& text) {
    model_.send(command::PasteText{text, false, false});
}

std::optional<QString> PaletteItemDetailHost::pasteTargetName() const {
    return model_.status().targetAppName();
}

}  // namespace stashwell
