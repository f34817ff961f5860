#include "app/PasteController.h"

#include <QMimeData>
#include <QPointer>

#include "MarrowdeckCore/History/HistoryRepository.h"
#include "app/NoticeSink.h"
#include "app/PanelVisibility.h"
#include "app/UsageEvents.h"
#include "foundation/HistoryDate.h"
#include "foundation/Log.h"
#include "foundation/Preferences.h"
#include "platform/AccessibilityTrust.h"
#include "platform/Clock.h"
#include "platform/Pasteboard.h"
#include "platform/Workspace.h"
#include "services/CaptureCoordinator.h"
#include "services/ClipboardWriter.h"
#include "services/PasteService.h"
#include "services/PasteUndo.h"
#include "services/TerminalPaste.h"
#include "services/TimeSavedTracker.h"

namespace stashwell {

PasteController::PasteController(Dependencies dependencies, QObject* parent)
    : QObject(parent), d_(dependencies) {}

void PasteController::markUsed(const marrowdeck::ClipboardItem& item) {
    const marrowdeck::Date now = historyDate(d_.clock.now());
    try {
        d_.repository.markItemUsed(item.id, now);
    } catch (const std::exception& error) {
        // The paste itself went through; only its use count is behind.
        logWarning(logApp, QStringLiteral("couldn't mark an item used: ") + QString::fromUtf8(error.what()));
    }
    d_.usage.record(TimeSavedTracker::Event::historyPaste, now);
}

void PasteController::paste(const marrowdeck::ClipboardItem& item) {
    if (item.isImage() && d_.preferences.get(pref::terminalImagePaths) &&
        TerminalPaste::isTerminal(d_.panel.previousApp())) {
        pasteImagePathIntoTerminal(item);
        return;
    }
    if (!d_.pasteService.write(item)) {
        d_.notices.showFailure(QStringLiteral("Couldn't read this item"));
        return;
    }
    markUsed(item);
    pasteBack();
}

void PasteController::copy(const marrowdeck::ClipboardItem& item) {
    if (!d_.pasteService.write(item)) return;
    markUsed(item);
    d_.panel.hide(QStringLiteral("copied"));
}

void PasteController::pasteText(const QString& text, bool recordInHistory, bool concealed) {
    writeText(text, concealed);
    // A concealed text is a secret: it never goes into the history.
    if (recordInHistory && !concealed) recordText(text);
    pasteBack();
}

void PasteController::copyText(const QString& text, bool recordInHistory, bool concealed) {
    writeText(text, concealed);
    d_.panel.hide(QStringLiteral("copied text"));
    if (recordInHistory && !concealed) recordText(text);
}

void PasteController::putOnClipboard(const marrowdeck::ClipboardItem& item) { d_.pasteService.write(item); }

void PasteController::markupDone(const QByteArray& png,
                                 const std::optional<marrowdeck::ClipboardItem>& source, bool paste) {
    // Without the new image on the clipboard there is nothing to paste:
    // pasting would put in whatever was there before.
    const bool written = d_.pasteService.writePNG(png);
    d_.capture.saveMarkedUp(png, source);
    if (!written) {
        d_.notices.showFailure(QStringLiteral("Couldn't copy the marked-up image"));
        return;
    }
    if (paste) {
        pasteBack();
        return;
    }
    d_.notices.showNotice(QStringLiteral("Copied, ready for Ctrl+V"));
    d_.clock.after(markupHideSeconds, this, [this] { d_.panel.hide(QStringLiteral("markup saved")); });
}

void PasteController::writeText(const QString& text, bool concealed) {
    d_.clipboard.writeText(text, concealed);
    if (concealed) expireConcealedText();
}

void PasteController::recordText(const QString& text) {
    try {
        d_.repository.recordItem(marrowdeck::ClipboardItem::textItem(
            text.toStdString(), CaptureCoordinator::ownBundleID.toStdString(),
            CaptureCoordinator::ownAppName.toStdString(), historyDate(d_.clock.now())));
    } catch (const std::exception& error) {
        // The text was pasted or copied all the same; only its history entry is missing.
        logWarning(logCapture,
                   QStringLiteral("couldn't record a pasted text: ") + QString::fromUtf8(error.what()));
    }
}

void PasteController::expireConcealedText() {
    const std::int64_t written = d_.clipboard.changeCount();
    Pasteboard* pasteboard = &d_.clipboard.pasteboard();
    QPointer<ClipboardWriter> writer(&d_.clipboard);
    // The password must go even when the rest of the app went first, so the
    // timer lives as long as the clipboard itself.
    d_.clock.after(concealedSeconds, pasteboard, [pasteboard, writer, written] {
        if (pasteboard->changeCount() != written) return;  // the user copied something else since
        if (writer) {
            if (!writer->clear()) return;  // the writer logged why
        } else if (const Result<void> cleared = pasteboard->clear(); !cleared) {
            logWarning(logApp, QStringLiteral("couldn't clear copied password from clipboard: ") +
                                   cleared.error().reason);
            return;
        }
        log(logApp, QStringLiteral("cleared copied password from clipboard"));
    });
}

bool PasteController::canPasteAutomatically() {
    return d_.preferences.get(pref::autoPaste) && d_.accessibility.isTrusted();
}

void PasteController::pasteBack() {
    const std::optional<RunningApplication> target = d_.panel.previousApp();
    if (TerminalPaste::pastesOnlyTheSelection(target)) {
        pasteBackByHand();
        return;
    }
    if (!d_.preferences.get(pref::autoPaste)) {
        d_.notices.showNotice(QStringLiteral("Copied — press Ctrl+V to paste"));
        d_.clock.after(copyOnlyHideSeconds, this,
                       [this] { d_.panel.hide(QStringLiteral("copy-only paste")); });
        return;
    }
    if (!d_.accessibility.isTrusted()) {
        // Nothing can be allowed on X11: the toast says what the display lacks.
        QString lacking = AccessibilityTrust::lackingText();
        lacking[0] = lacking[0].toLower();
        d_.notices.showNotice(QStringLiteral("Copied — press Ctrl+V to paste: ") + lacking);
        d_.clock.after(untrustedHideSeconds, this,
                       [this] { d_.panel.hide(QStringLiteral("paste without AX")); });
        return;
    }
    const std::optional<QString> pastedText = d_.clipboard.pasteboard().text();
    QPointer<PasteController> self(this);
    d_.panel.hide(QStringLiteral("paste"), [self, target, pastedText] {
        if (!self) return;
        self->d_.pasteService.paste(target, [self, target, pastedText](std::function<void()> go) {
            if (!self) return;
            const auto application = target ? target : self->d_.workspace.frontmostApplication();
            self->d_.pasteUndo.arm(application, pastedText, std::move(go));
        });
    });
}

void PasteController::pasteBackByHand() {
    // The synthetic Ctrl+V would reach xterm as a control character, and
    // Ctrl+Shift+V is no paste there: the person pastes the primary
    // selection, which gets the text as well. A concealed text stays off
    // the selection, which nothing clears after it.
    const std::optional<QString> text = d_.clipboard.pasteboard().text();
    const bool concealed = d_.clipboard.pasteboard().types().contains(PasteboardType::passwordManagerHint);
    if (text && !concealed && d_.clipboard.writeSelection(*text))
        d_.notices.showNotice(QStringLiteral("Copied — press Shift+Insert to paste it here"));
    else
        d_.notices.showNotice(QStringLiteral("Copied — this terminal can't paste it from the clipboard"));
    d_.clock.after(copyOnlyHideSeconds, this, [this] { d_.panel.hide(QStringLiteral("paste by hand")); });
}

void PasteController::pasteImagePathIntoTerminal(const marrowdeck::ClipboardItem& item) {
    const QString failure = QStringLiteral("Couldn't read this image");
    const auto data = item.imageFile ? d_.pasteService.imageData(item) : std::nullopt;
    if (!data) {
        d_.notices.showFailure(failure);
        return;
    }
    const QString base = item.originalFileName
                             ? QString::fromStdString(*item.originalFileName)
                             : (item.isScreenshot() ? QStringLiteral("screenshot") : QStringLiteral("image"));
    const auto file = TerminalPaste::writeTerminalImage(*data, base);
    const auto quoted = file ? TerminalPaste::shellEscapedPath(*file) : std::nullopt;
    if (!quoted) {
        if (file)
            logWarning(logTerminal, QStringLiteral("the terminal pastes folder has control characters"));
        d_.notices.showFailure(failure);
        return;
    }
    d_.clipboard.writeText(*quoted);
    markUsed(item);
    pasteBack();

    // The image itself goes back on the clipboard once the path has been
    // pasted, and only when a paste really happened: otherwise the path is
    // what the user was told to paste by hand.
    const std::int64_t pathWrite = d_.clipboard.changeCount();
    if (canPasteAutomatically()) {
        d_.clock.after(terminalRestoreSeconds, this, [this, pathWrite, item] {
            if (d_.clipboard.changeCount() == pathWrite) d_.pasteService.write(item);
        });
    }
    log(logTerminal, QStringLiteral("pasted image path into a terminal"));
}

bool PasteController::shouldPasteImagePath() {
    return d_.preferences.get(pref::terminalImagePaths) &&
           TerminalPaste::isTerminal(d_.workspace.frontmostApplication()) &&
           TerminalPaste::clipboardHasBareImage(d_.clipboard.pasteboard());
}

void PasteController::pasteClipboardImagePath() {
    const Pasteboard& pasteboard = d_.clipboard.pasteboard();
    const auto file = TerminalPaste::terminalImageFileForClipboard(pasteboard);
    const auto quoted = file ? TerminalPaste::shellEscapedPath(*file) : std::nullopt;
    if (!quoted) {
        if (file)
            logWarning(logTerminal, QStringLiteral("the terminal pastes folder has control characters"));
        d_.pasteService.postCommandV();  // the swallowed key press, replayed
        return;
    }
    std::shared_ptr<QMimeData> saved = TerminalPaste::copyPasteboardItems(pasteboard);
    d_.clipboard.writeText(*quoted);
    d_.pasteService.postCommandV();
    const std::int64_t pathWrite = d_.clipboard.changeCount();
    d_.clock.after(keyRoadRestoreSeconds, this, [this, pathWrite, saved] {
        if (d_.clipboard.changeCount() != pathWrite || saved->formats().isEmpty()) return;
        auto restored = std::make_unique<QMimeData>();
        for (const QString& format : saved->formats()) restored->setData(format, saved->data(format));
        d_.clipboard.write(std::move(restored));
    });
    log(logTerminal, QStringLiteral("Ctrl+V in a terminal with an image: pasted its file path"));
}

}  // namespace stashwell
