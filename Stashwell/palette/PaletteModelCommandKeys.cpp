// The list's Command keys. A key the palette does not take goes on to the
// focused text (the search field keeps its own editing keys).
#include "palette/PaletteDesktop.h"
#include "palette/PaletteModel.h"
#include "palette/PaletteText.h"

namespace stashwell {

bool PaletteModel::handleCommandKey(const PaletteKeyEvent& event) {
    if (!event.command) return false;
    const QString& c = event.chars;
    const bool shift = event.shift;
    const auto item = search_.selectedItem();
    const bool image = item && item->isImage();

    if (event.key == PaletteKey::deleteKey) {
        if (!search_.query().isEmpty()) {
            if (event.focusIsText()) return false;  // the field deletes to the start of the line
            search_.setQuery(QString());
            return true;
        }
        confirmDeleteSelected();
        return true;
    }
    if (c == u"k") {
        openActions();
        return true;
    }
    if (c == u"n") {
        startNewSavedItem();
        return true;
    }
    if (c == u"e") {
        const auto saved = search_.selectedSavedItem();
        if (!saved) return false;
        editSavedItem(*saved);
        return true;
    }
    if (c == u"s") {
        if (shift && image)
            send(command::DownloadImage{*item});
        else
            saveSelected();
        return true;
    }
    if (c == u"p") {
        togglePinSelected();
        return true;
    }
    if (c == u"f") {
        closeCard();
        return true;
    }
    if (c == u",") {
        openSettings();  // the section shown last
        return true;
    }
    if (c == u"y") {
        if (item) setOverlay(PaletteOverlay::preview);
        return true;
    }
    if (c == u"r") {
        if (item) beginRenameItem(*item);
        return true;
    }
    if (c == u"d") {
        if (image) markup_.open(*item);
        return true;
    }
    if (c == u"b") {
        if (image) toggleSensitiveBlur(*item);
        return true;
    }
    if (c == u"w") {
        send(command::Hide{});
        return true;
    }
    if (c == u"c") {
        if (!shift) {
            if (event.focusIsText() && event.focusHasSelection)
                return false;  // the text copies its selection
            if (!item && !search_.selectedSavedItem()) return false;
        }
        copySelected();
        return true;
    }
    if (c == u"v") {
        if (!shift) {
            if (event.focusIsText()) return false;  // the field pastes itself
            pasteClipboardIntoQuery();
            return true;
        }
        if (image) {
            if (const std::optional<QString> text = recognizedText(*item))
                send(command::PasteText{*text, false, false});
            else
                status_.showToast(QStringLiteral("No text found in this image"), ToastKind::failure);
        }
        return true;
    }
    if (c.size() == 1 && c[0] >= u'1' && c[0] <= u'9') {
        pasteRow(c[0].unicode() - u'1');
        return true;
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
