#include "palette/MarkupSession.h"

#include <QFile>
#include <QImage>

#include "foundation/HistoryDate.h"
#include "foundation/PreferenceKeys.h"
#include "foundation/Preferences.h"
#include "markup/MarkupDocument.h"
#include "platform/Clock.h"
#include "services/ImageStore.h"
#include "services/TimeSavedTracker.h"

namespace stashwell {

MarkupSession::MarkupSession(Dependencies d, Palette& palette, QObject* parent)
    : QObject(parent),
      images_(d.images),
      preferences_(d.preferences),
      clock_(d.clock),
      timeSaved_(d.timeSaved),
      palette_(palette) {
    connect(&preferences_, &Preferences::changed, this, [this](const QString& key) {
        if (key == pref::autoPaste.key) emit pasteOfferChanged();
    });
}

MarkupSession::~MarkupSession() = default;

void MarkupSession::setDocument(std::unique_ptr<MarkupDocument> document) {
    if (document == document_) return;
    document_ = std::move(document);
    emit documentChanged();
}

bool MarkupSession::pasteOffered() const {
    return palette_.pastingAllowed() && preferences_.get(pref::autoPaste);
}

void MarkupSession::open(const marrowdeck::ClipboardItem& item) {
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
        palette_.showFailure(QStringLiteral("Couldn't open this image"));
        return;
    }
    const double pixelsPerPoint =
        item.imageWidth && *item.imageWidth > 0 ? double(image.width()) / double(*item.imageWidth) : 2.0;
    palette_.settlePendingEdit();
    setDocument(std::make_unique<MarkupDocument>(std::move(image), item, pixelsPerPoint));
    palette_.showEditor(true);
}

void MarkupSession::close() {
    setDocument(nullptr);
    palette_.showEditor(false);
    palette_.focusSearchField();
}

void MarkupSession::finish(bool paste) {
    if (!document_) return;
    const std::optional<QByteArray> png = document_->exportPNG();
    if (!png) {
        palette_.showFailure(QStringLiteral("Couldn't create the image"));
        return;
    }
    timeSaved_.record(TimeSavedTracker::Event::markup, historyDate(clock_.now()));
    const std::optional<marrowdeck::ClipboardItem> source = document_->source();
    setDocument(nullptr);
    palette_.showEditor(false);
    palette_.send(command::MarkupDone{*png, source, paste});
}

bool MarkupSession::handleKey(const PaletteKeyEvent& event) {
    if (!document_) {
        palette_.showEditor(false);
        return true;
    }
    MarkupDocument& document = *document_;
    const bool isReturn = event.key == PaletteKey::returnKey;
    const bool isEscape = event.key == PaletteKey::escape;
    if (document.editingTextID()) {
        if (isEscape || (isReturn && !event.shift && !event.option)) {
            document.commitTextDraft();
            return true;
        }
        if (event.command && event.chars == u"s") {
            document.commitTextDraft();
            finish(false);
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
            close();
        } else {
            document.setConfirmingDiscard(true);
            clock_.after(discardWindowSeconds, &document,
                         [&document] { document.setConfirmingDiscard(false); });
        }
        return true;
    }
    if (isReturn) {
        finish(pasteOffered());
        return true;
    }
    if (event.command) {
        if (event.chars == u"s" || event.chars == u"c")
            finish(false);
        else if (event.chars == u"z")
            event.shift ? document.redo() : document.undo();
        else if (event.chars == u"w")
            palette_.send(command::Hide{});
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
