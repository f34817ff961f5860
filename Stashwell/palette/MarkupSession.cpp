#include "palette/MarkupSession.h"

#include <QFile>
#include <QImage>

#include "foundation/HistoryDate.h"
#include "foundation/PreferenceKeys.h"
#include "foundation/Preferences.h"
#include "markup/MarkupEditor.h"
#include "palette/PaletteHost.h"
#include "palette/PaletteShortcuts.h"
#include "palette/PaletteStatus.h"
#include "palette/TextEditDraft.h"
#include "platform/Clock.h"
#include "services/ImageStore.h"
#include "services/TimeSavedTracker.h"

namespace stashwell {

MarkupSession::MarkupSession(Dependencies d, PaletteHost& palette, QObject* parent)
    : QObject(parent),
      images_(d.images),
      preferences_(d.preferences),
      clock_(d.clock),
      timeSaved_(d.timeSaved),
      textEditDraft_(d.textEditDraft),
      palette_(palette) {
    connect(&preferences_, &Preferences::changed, this, [this](const QString& key) {
        if (key == pref::autoPaste.key) emit pasteOfferChanged();
    });
}

MarkupSession::~MarkupSession() = default;

void MarkupSession::setEditor(std::unique_ptr<MarkupEditor> editor) {
    if (editor == editor_) return;
    editor_ = std::move(editor);
    emit editorChanged();
}

bool MarkupSession::pasteOffered() const {
    return palette_.status().accessibilityTrusted() && preferences_.get(pref::autoPaste);
}

std::optional<QString> MarkupSession::pasteTargetName() const { return palette_.status().targetAppName(); }

// Covers the palette with the editor, or takes the editor away.
void MarkupSession::showEditor(bool shown) {
    palette_.setOverlay(shown ? std::optional<PaletteOverlay>(PaletteOverlay::markup) : std::nullopt);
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
        palette_.status().showToast(QStringLiteral("Couldn't open this image"), ToastKind::failure);
        return;
    }
    const double pixelsPerPoint =
        item.imageWidth && *item.imageWidth > 0 ? double(image.width()) / double(*item.imageWidth) : 2.0;
    textEditDraft_.commit();
    setEditor(std::make_unique<MarkupEditor>(std::move(image), item, pixelsPerPoint));
    showEditor(true);
}

void MarkupSession::close() {
    setEditor(nullptr);
    showEditor(false);
    palette_.bumpSearchFocus();
}

void MarkupSession::finish(bool paste) {
    if (!editor_) return;
    const std::optional<QByteArray> png = editor_->exportPNG();
    if (!png) {
        palette_.status().showToast(QStringLiteral("Couldn't create the image"), ToastKind::failure);
        return;
    }
    timeSaved_.record(TimeSavedTracker::Event::markup, historyDate(clock_.now()));
    const std::optional<marrowdeck::ClipboardItem> source = editor_->document().source();
    setEditor(nullptr);
    showEditor(false);
    palette_.send(command::MarkupDone{*png, source, paste});
}

bool MarkupSession::handleKey(const PaletteKeyEvent& event) {
    if (!editor_) {
        showEditor(false);
        return true;
    }
    MarkupEditor& editor = *editor_;
    const bool isReturn = event.key == PaletteKey::returnKey;
    const bool isEscape = event.key == PaletteKey::escape;
    if (editor.editingTextID()) {
        if (isEscape || (isReturn && !event.shift && !event.option)) {
            editor.commitTextDraft();
            return true;
        }
        if (isShortcut(event, PaletteShortcut::saveMarkup)) {
            editor.commitTextDraft();
            finish(false);
            return true;
        }
        return false;  // the label's text field types it
    }
    if (isEscape) {
        if (editor.tool() == MarkupTool::crop) {
            editor.cancelCrop();
        } else if (editor.selectedID()) {
            editor.setSelectedID(std::nullopt);
        } else if (!editor.document().hasEdits() || editor.confirmingDiscard()) {
            close();
        } else {
            editor.setConfirmingDiscard(true);
            clock_.after(discardWindowSeconds, &editor, [&editor] { editor.setConfirmingDiscard(false); });
        }
        return true;
    }
    if (isReturn) {
        finish(pasteOffered());
        return true;
    }
    if (isShortcut(event, PaletteShortcut::saveMarkup))
        finish(false);
    else if (isShortcut(event, PaletteShortcut::redo))
        editor.redo();
    else if (isShortcut(event, PaletteShortcut::undo))
        editor.undo();
    else if (isShortcut(event, PaletteShortcut::hide))
        palette_.send(command::Hide{});
    if (event.command) return true;  // the other Control keys do nothing here
    if (event.key == PaletteKey::deleteKey || event.key == PaletteKey::forwardDelete) {
        editor.deleteSelection();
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
        if (const std::optional<Mark> mark = editor.selectedMark()) {
            const double step = editor.document().pixelsPerPoint() * (event.shift ? 10 : 1);
            editor.recordUndoStep();
            editor.document().replaceMark(mark->offsetBy(dx * step, dy * step));
        }
        return true;
    }
    if (event.chars.size() == 1 && event.chars[0] >= u'1' && event.chars[0] <= u'6') {
        editor.setColor(*markupColorFromRawValue(event.chars[0].unicode() - u'1'));
        return true;
    }
    if (const std::optional<MarkupTool> tool = markupToolForKeyLetter(event.chars)) editor.setTool(*tool);
    return true;
}

}  // namespace stashwell
