// The markup overlay: opening an image item in the editor, the editor's
// keys, and handing the marked-up image to the shell.
#include <QFile>
#include <QImage>

#include "foundation/HistoryDate.h"
#include "foundation/Preferences.h"
#include "markup/MarkupDocument.h"
#include "palette/PaletteModel.h"
#include "services/ImageStore.h"
#include "services/TimeSavedTracker.h"

namespace stashwell {

void PaletteModel::openMarkup(const marrowdeck::ClipboardItem& item) {
    if (!item.isImage()) return;
    // The editor starts from the image as the palette shows it: the blurred
    // copy when there is one.
    const std::optional<QString> path = images_.fileURL(item);
    QImage image;
    if (path) {
        QFile file(*path);
        if (file.open(QIODevice::ReadOnly)) image = QImage::fromData(file.readAll());
    }
    if (image.isNull()) {
        showToast(QStringLiteral("Couldn't open this image"));
        return;
    }
    const double pixelsPerPoint =
        item.imageWidth && *item.imageWidth > 0 ? double(image.width()) / double(*item.imageWidth) : 2.0;
    commitTextEdit();
    publish(markup_, std::make_unique<MarkupDocument>(std::move(image), item, pixelsPerPoint),
            &PaletteModel::markupChanged);
    setOverlay(PaletteOverlay::markup);
}

void PaletteModel::closeMarkup() {
    publish(markup_, std::unique_ptr<MarkupDocument>(), &PaletteModel::markupChanged);
    setOverlay(std::nullopt);
    bumpSearchFocus();
}

void PaletteModel::finishMarkup(bool paste) {
    if (!markup_) return;
    const std::optional<QByteArray> png = markup_->exportPNG();
    if (!png) {
        showToast(QStringLiteral("Couldn't create the image"));
        return;
    }
    timeSaved_.record(TimeSavedTracker::Event::markup, historyDate(now()));
    const std::optional<marrowdeck::ClipboardItem> source = markup_->source();
    publish(markup_, std::unique_ptr<MarkupDocument>(), &PaletteModel::markupChanged);
    setOverlay(std::nullopt);
    send(command::MarkupDone{*png, source, paste});
}

bool PaletteModel::handleMarkupKey(const PaletteKeyEvent& event) {
    if (!markup_) {
        setOverlay(std::nullopt);
        return true;
    }
    MarkupDocument& document = *markup_;
    const bool isReturn = event.key == PaletteKey::returnKey;
    const bool isEscape = event.key == PaletteKey::escape;
    if (document.editingTextID()) {
        if (isEscape || (isReturn && !event.shift && !event.option)) {
            document.commitTextDraft();
            return true;
        }
        if (event.command && event.chars == u"s") {
            document.commitTextDraft();
            finishMarkup(false);
            return true;
        }
        return false;  // the label's text field types it
    }
    if (isEscape) {
        if (document.tool() == MarkupTool::crop) {
            document.cancelCrop();
        } else if (document.selectedID()) {
            document.setSelectedID(std::nullopt);
        } else if (!document.hasEdits() || document.confirmingDiscard()) {
            closeMarkup();
        } else {
            document.setConfirmingDiscard(true);
            clock_.after(discardWindowSeconds, &document,
                         [&document] { document.setConfirmingDiscard(false); });
        }
        return true;
    }
    if (isReturn) {
        finishMarkup(status_.accessibilityTrusted() && preferences_.get(pref::autoPaste));
        return true;
    }
    if (event.command) {
        if (event.chars == u"s" || event.chars == u"c")
            finishMarkup(false);
        else if (event.chars == u"z")
            event.shift ? document.redo() : document.undo();
        else if (event.chars == u"w")
            send(command::Hide{});
        return true;
    }
    if (event.key == PaletteKey::deleteKey || event.key == PaletteKey::forwardDelete) {
        document.deleteSelection();
        return true;
    }
    double dx = 0;
    double dy = 0;
    switch (event.key) {
        case PaletteKey::left:
            dx = -1;
            break;
        case PaletteKey::right:
            dx = 1;
            break;
        case PaletteKey::up:
            dy = -1;
            break;
        case PaletteKey::down:
            dy = 1;
            break;
        default:
            break;
    }
    if (dx != 0 || dy != 0) {
        if (const std::optional<Mark> mark = document.selectedMark()) {
            const double step = document.pixelsPerPoint() * (event.shift ? 10 : 1);
            document.checkpoint();
            document.replaceMark(mark->offsetBy(dx * step, dy * step));
        }
        return true;
    }
    if (event.chars.size() == 1 && event.chars[0] >= u'1' && event.chars[0] <= u'6') {
        document.setColor(*markupColorFromRawValue(event.chars[0].unicode() - u'1'));
        return true;
    }
    if (const std::optional<MarkupTool> tool = markupToolForKeyLetter(event.chars)) document.setTool(*tool);
    return true;
}

}  // namespace stashwell
