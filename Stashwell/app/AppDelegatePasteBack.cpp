// Pasting the chosen item back into the application that was in front.
#include <QFileInfo>
#include <QMimeData>

#include "MarrowdeckCore/History/HistoryRepository.h"
#include "app/AppDelegate.h"
#include "app/DiagnosticLog.h"
#include "app/Preferences.h"
#include "palette/PaletteModel.h"
#include "palette/PanelController.h"
#include "platform/Pasteboard.h"
#include "services/PasteService.h"
#include "services/PasteUndo.h"
#include "services/TerminalPaste.h"
#include "services/TimeSavedTracker.h"

namespace stashwell {

// Expects the chosen content to be on the clipboard already. Without auto-paste or Accessibility
// trust it only says so in a toast, and hides the panel after a delay that leaves time to read it.
void AppDelegate::pasteBack() {
    if (!preferences_.get(pref::autoPaste)) {
        model_->showToast(QStringLiteral("Copied — press Ctrl+V to paste"));
        env_.scheduler.after(0.6, this, [this] { panel_->hide(QStringLiteral("copy-only paste")); });
        return;
    }
    if (!isTrusted()) {
        model_->showToast(QStringLiteral("Copied — allow Accessibility to paste automatically"));
        env_.scheduler.after(1.4, this, [this] { panel_->hide(QStringLiteral("paste without AX")); });
        return;
    }
    // The target and the text are read before the panel hides, because the front application and
    // the clipboard can both change before the callbacks run.
    const std::optional<RunningApplication> target = panel_->previousApp();
    const std::optional<QString> pastedText = env_.pasteboard.text();
    QPointer<AppDelegate> self(this);
    panel_->hide(QStringLiteral("paste"), [self, target, pastedText] {
        if (!self) return;
        // The undo is armed from the paste's own callback, not before it. Each callback checks
        // self again, since the delegate may be gone by then.
        self->pasteService_->paste(target, [self, target, pastedText] {
            if (!self) return;
            // With no remembered application, the one in front at this moment is taken as the one
            // pasted into.
            const auto application = target ? target : self->env_.platform.workspace->frontmostApplication();
            self->pasteUndo_->arm(application, pastedText, self->env_.scheduler.uptime());
        });
    });
}

void AppDelegate::pasteImagePathIntoTerminal(const marrowdeck::ClipboardItem& item) {
    const QString failure = QStringLiteral("Couldn't read this image");
    // An item without an image file and one whose data can't be read end in the same toast, before
    // the clipboard is touched.
    const auto data = item.imageFile ? pasteService_->imageData(item) : std::nullopt;
    if (!data) {
        model_->showToast(failure);
        return;
    }
    // The base name is the original file name if there is one, else "screenshot" or "image".
    const QString base = item.originalFileName ? QString::fromStdString(*item.originalFileName)
                                               : (item.isScreenshot() ? QStringLiteral("screenshot") : QStringLiteral("image"));
    const auto file = TerminalPaste::writeTerminalImage(*data, base);
    if (!file) {
        model_->showToast(failure);
        return;
    }
    auto content = std::make_unique<QMimeData>();
    content->setText(TerminalPaste::shellEscapedPath(*file));
    env_.pasteboard.write(std::move(content));
    capture_->markInternalWrite();
    try {
        // Marking the item used is optional here: the path is already on the clipboard, so an
        // exception must not stop the paste.
        repository_->markItemUsed(item.id, nowDate());
    } catch (...) {
    }
    model_->timeSaved().record(TimeSavedTracker::Event::historyPaste, nowDate());
    pasteBack();

    // The image itself goes back on the clipboard once the path has been
    // pasted, and only when a paste really happened: otherwise the path is
    // what the user was told to paste by hand.
    const bool pasting = preferences_.get(pref::autoPaste) && isTrusted();
    // Identifies the path's write. If the user copies something within the next second, say the
    // count goes from 41 to 42, the image is not written over it.
    const std::int64_t pathWrite = env_.pasteboard.changeCount();
    if (pasting) {
        // The item is captured by value because the reference may no longer be valid when this
        // runs.
        env_.scheduler.after(1.0, this, [this, pathWrite, item] {
            if (env_.pasteboard.changeCount() != pathWrite) return;
            if (pasteService_->write(item)) capture_->markInternalWrite();
        });
    }
    log(QStringLiteral("terminal"), QStringLiteral("pasted image path into a terminal"));
}

}  // namespace stashwell
