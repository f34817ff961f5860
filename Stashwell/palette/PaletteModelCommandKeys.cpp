// The list's shortcuts (palette/PaletteShortcuts.h) and the number keys. A
// key the palette does not take goes on to the focused text (the search
// field keeps its own editing keys).
#include "palette/PaletteDesktop.h"
#include "palette/PaletteModel.h"
#include "palette/PaletteShortcuts.h"
#include "palette/PaletteText.h"

namespace stashwell {

namespace {

// The longest query a pasted clipboard text makes.
constexpr qsizetype maxPastedQueryLength = 200;

}  // namespace

bool PaletteModel::handleCommandKey(const PaletteKeyEvent& event) {
    const QString& c = event.chars;
    if (event.command && c.size() == 1 && c[0] >= u'1' && c[0] <= u'9') {
        pasteRow(c[0].unicode() - u'1');
        return true;
    }
    const std::optional<PaletteShortcut> shortcut = shortcutFor(event);
    if (!shortcut) return false;
    const bool shift = event.shift;
    const auto item = search_.selectedItem();
    const bool image = item && item->isImage();
    switch (*shortcut) {
        case PaletteShortcut::activate:
            pasteSelected();
            return true;
        case PaletteShortcut::copy:
            if (!shift && event.key != PaletteKey::returnKey) {
                if (event.focusIsText() && event.focusHasSelection)
                    return false;  // the text copies its selection
                if (!item && !search_.selectedSavedItem()) return false;
            }
            copySelected();
            return true;
        case PaletteShortcut::deleteRow:
            if (!search_.query().isEmpty()) {
                if (event.focusIsText()) return false;  // the field deletes to the start of the line
                search_.setQuery(QString());
                return true;
            }
            historyEdits_.confirmDeleteSelected();
            return true;
        case PaletteShortcut::actions:
            actionsCard_.open();
            return true;
        case PaletteShortcut::newSaved:
            savedItems_.startNew();
            return true;
        case PaletteShortcut::editSaved:
            if (const auto saved = search_.selectedSavedItem()) {
                savedItems_.edit(*saved);
                return true;
            }
            return false;
        case PaletteShortcut::downloadImage:
            if (image) {
                send(command::DownloadImage{*item});
                return true;
            }
            savePicker_.openForSelection();
            return true;
        case PaletteShortcut::save:
            savePicker_.openForSelection();
            return true;
        case PaletteShortcut::pin:
            historyEdits_.togglePinSelected();
            return true;
        case PaletteShortcut::focusSearch:
            closeCard();
            return true;
        case PaletteShortcut::settings:
            openSettings();  // the section shown last
            return true;
        case PaletteShortcut::preview:
            if (item) setOverlay(PaletteOverlay::preview);
            return true;
        case PaletteShortcut::rename:
            if (item) historyEdits_.beginRenameItem(*item);
            return true;
        case PaletteShortcut::markUp:
            if (image) markup_.open(*item);
            return true;
        case PaletteShortcut::blur:
            if (image) sensitiveBlur_.toggle(*item);
            return true;
        case PaletteShortcut::hide:
            send(command::Hide{});
            return true;
        case PaletteShortcut::pasteIntoSearch:
            if (event.focusIsText()) return false;  // the field pastes itself
            pasteClipboardIntoQuery();
            return true;
        case PaletteShortcut::pasteRecognizedText:
            if (image) {
                if (const std::optional<QString> text = sensitiveBlur_.recognizedText(*item))
                    send(command::PasteText{*text, false, false});
                else
                    status_.showToast(QStringLiteral("No text found in this image"), ToastKind::failure);
            }
            return true;
        // The keys of cards and tabs: shortcutFor never finds them.
        case PaletteShortcut::quit:
        case PaletteShortcut::submit:
        case PaletteShortcut::saveText:
        case PaletteShortcut::copyForSheets:
        case PaletteShortcut::copyOutput:
        case PaletteShortcut::editOutput:
        case PaletteShortcut::exportTable:
        case PaletteShortcut::previousWeek:
        case PaletteShortcut::nextWeek:
        case PaletteShortcut::thisWeek:
        case PaletteShortcut::refreshCalendar:
        case PaletteShortcut::editReminder:
        case PaletteShortcut::newReminder:
        case PaletteShortcut::saveMarkup:
        case PaletteShortcut::undo:
        case PaletteShortcut::redo:
            break;
    }
    return false;
}

void PaletteModel::pasteClipboardIntoQuery() {
    const std::optional<QString> text = desktop_.clipboardText();
    if (!text) return;
    QStringList pieces;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text->size(); ++i) {
        if (i < text->size() && !paletteText::isLineBreak(text->at(i))) continue;
        if (i > start) pieces.append(text->mid(start, i - start));
        start = i + 1;
    }
    const QString line = paletteText::firstGraphemes(paletteText::trimmedSpacesAndTabs(pieces.join(u' ')),
                                                     maxPastedQueryLength);
    search_.setQuery(search_.query() + line);
    bumpSearchFocus();
}

}  // namespace stashwell
