// The meaning of the key gestures and global shortcuts: opening the palette,
// pausing capture, picking colours, terminal image paths, the screenshot
// keys, and applying the key settings to the interceptor.
#include <QMimeData>

#include "MarrowdeckCore/History/HistoryRepository.h"
#include "MarrowdeckCore/History/SearchScope.h"
#include "MarrowdeckCore/TextTools/SensitiveText.h"
#include "app/AppDelegate.h"
#include "app/DiagnosticLog.h"
#include "app/Preferences.h"
#include "palette/PaletteModel.h"
#include "palette/PanelController.h"
#include "platform/Pasteboard.h"
#include "services/ColorPicker.h"
#include "services/PasteKeyInterceptor.h"
#include "services/PasteService.h"
#include "services/PasteUndo.h"
#include "services/Telemetry.h"
#include "services/TerminalPaste.h"
#include "services/TimeSavedTracker.h"

namespace stashwell {

namespace {
// Stored with each picked colour and compared again in colorsFolderID to find earlier picks; with
// another text, colours already in the history would no longer be recognised.
const QString colorPickerSource = QStringLiteral("Color Picker");
const QString colorsFolderName = QStringLiteral("Colors");
}  // namespace

// False before launching has built the panel, so gestures may ask at any time.
bool AppDelegate::isPaletteVisible() const { return panel_ && panel_->isVisible(); }

// The source matters only for the usage count, which records openings and not closings.
void AppDelegate::togglePalette(const QString& source) {
    if (isPaletteVisible()) {
        panel_->hide(QStringLiteral("toggle"));
        return;
    }
    Telemetry::shared().recordOpen(source);
    panel_->show();
}

// Unlike the toggle, a hold on an open palette leaves it open.
void AppDelegate::openPaletteFromHold() {
    if (isPaletteVisible()) return;
    Telemetry::shared().recordOpen(QStringLiteral("holdV"));
    panel_->show();
}

void AppDelegate::toggleCapture() { togglePreference(pref::captureEnabled); }

// Ignores a second request while a sampler is active. An open palette is hidden first and picking
// starts from the callback, so that the palette does not cover what the user wants to sample.
void AppDelegate::pickColor() {
    if (colorPicker_->hasSampler()) return;
    if (isPaletteVisible()) {
        panel_->hide(QStringLiteral("pick color"), [self = QPointer<AppDelegate>(this)] {
            if (self) self->colorPicker_->pick();
        });
        return;
    }
    colorPicker_->pick();
}

// The colour's hex text goes to the clipboard first; the history entry and its folder follow as
// far as the database allows, and a failure there does not take the colour from the user.
void AppDelegate::handlePickedColor(const marrowdeck::ColorValue& color) {
    const QString text = QString::fromStdString(color.hexString());
    auto content = std::make_unique<QMimeData>();
    content->setText(text);
    env_.pasteboard.write(std::move(content));
    capture_->markInternalWrite();
    try {
        const auto result = repository_->recordItem(marrowdeck::ClipboardItem::textItem(
            text.toStdString(), std::string("stashwell"), colorPickerSource.toStdString(), nowDate()));
        // Without a folder the colour still stays in the history, just unfiled.
        if (const auto folder = colorsFolderID()) {
            try {
                repository_->setFolder(result.item.id, *folder);
            } catch (...) {
            }
        }
    } catch (...) {
    }
    log(QStringLiteral("color"), QStringLiteral("picked a color from the screen"));
}

// Finds the folder by its stored id, then by name, and creates it if neither matches. The id comes
// first so that a folder the user renamed is still found; the id of a deleted folder matches
// nothing and falls through to the name.
std::optional<std::string> AppDelegate::colorsFolderID() {
    std::vector<marrowdeck::FolderSummary> folders;
    try {
        folders = repository_->folderSummaries();
    } catch (...) {
        // A failed read ends the search here; going on as if there were no folders could create a
        // second one.
        return std::nullopt;
    }
    UserDefaults& defaults = preferences_.defaults();
    if (const auto stored = defaults.stringValue(defaultsKey::colorsFolderID)) {
        for (const auto& summary : folders)
            if (QString::fromStdString(summary.folder.id) == *stored) return summary.folder.id;
    }
    for (const auto& summary : folders) {
        // A folder the user named "colors" is adopted too, and its id is stored so that later
        // calls match it directly.
        if (QString::fromStdString(summary.folder.name).compare(colorsFolderName, Qt::CaseInsensitive) == 0) {
            defaults.setValue(defaultsKey::colorsFolderID, QString::fromStdString(summary.folder.id));
            return summary.folder.id;
        }
    }
    marrowdeck::Folder created;
    try {
        created = repository_->createFolder(colorsFolderName.toStdString());
    } catch (...) {
        return std::nullopt;
    }
    std::vector<marrowdeck::ClipboardItem> earlier;
    try {
        // Runs only when the folder has just been created, to gather colours picked earlier. The
        // search for "#" is a rough first cut of up to 300 items; the loop keeps those that came
        // from the picker and are a hex colour in full. If the search fails, the folder starts
        // empty.
        earlier = repository_->searchText("#", marrowdeck::SearchScope::all(), 300);
    } catch (...) {
    }
    for (const auto& item : earlier) {
        if (item.sourceAppName != colorPickerSource.toStdString()) continue;
        if (!marrowdeck::ColorValue::isHexColor(item.text.value_or(std::string()))) continue;
        try {
            repository_->setFolder(item.id, created.id);
        } catch (...) {
        }
    }
    log(QStringLiteral("color"), QStringLiteral("created the Colors folder"));
    defaults.setValue(defaultsKey::colorsFolderID, QString::fromStdString(created.id));
    return created.id;
}

// The clipboard is examined last, once the setting is on and a terminal is in front.
bool AppDelegate::shouldPasteImagePath() {
    return preferences_.get(pref::terminalImagePaths) &&
           TerminalPaste::isTerminal(env_.platform.workspace->frontmostApplication()) &&
           TerminalPaste::clipboardHasBareImage(env_.pasteboard);
}

// Lends the clipboard to the image's file path for one paste, then puts the earlier content back.
void AppDelegate::pasteClipboardImagePath() {
    const auto file = TerminalPaste::terminalImageFileForClipboard(env_.pasteboard);
    if (!file) {
        pasteService_->postCommandV();  // the swallowed key press, replayed
        return;
    }
    // Copied before the write below replaces it. It is shared because the timer's callback needs
    // to hold it and must itself be copyable, which a unique_ptr would prevent.
    std::shared_ptr<QMimeData> saved = TerminalPaste::copyPasteboardItems(env_.pasteboard);
    auto content = std::make_unique<QMimeData>();
    // Escaped so that the shell reads a path with spaces as one argument.
    content->setText(TerminalPaste::shellEscapedPath(*file));
    env_.pasteboard.write(std::move(content));
    capture_->markInternalWrite();
    pasteService_->postCommandV();
    const std::int64_t pathWrite = env_.pasteboard.changeCount();
    // The terminal reads the clipboard some time after the key press; restoring at once could
    // paste the old content instead of the path.
    env_.scheduler.after(0.6, this, [this, pathWrite, saved] {
        // A different count means something newer was copied, which must not be overwritten.
        if (env_.pasteboard.changeCount() != pathWrite || saved->formats().isEmpty()) return;
        auto restored = std::make_unique<QMimeData>();
        for (const QString& format : saved->formats()) restored->setData(format, saved->data(format));
        env_.pasteboard.write(std::move(restored));
        capture_->markInternalWrite();
    });
    log(QStringLiteral("terminal"), QStringLiteral("Ctrl+V in a terminal with an image: pasted its file path"));
}

void AppDelegate::openScreenshotMarkup() {
    if (!lastScreenshot_) return;
    panel_->show();
    model_->openMarkup(*lastScreenshot_);
}

std::optional<QString> AppDelegate::nameNewScreenshot() { return capture_->namerName(env_.scheduler.now()); }

// Prepares for the picture before the tool makes it. The landing, which deferPasteForScreenshot
// consults later, begins only if Control is not held and screenshots are both imported and copied
// to the clipboard.
void AppDelegate::screenshotShortcutPressed(bool controlHeld) {
    capture_->silencerBegin();
    capture_->namerSnapshot();
    if (!controlHeld && preferences_.get(pref::screenshotImportEnabled) &&
        preferences_.get(pref::copyScreenshotsToClipboard))
        capture_->landingBegin();
}

// Switching off also restores at once what the silencer had changed.
void AppDelegate::applySilentScreenshots(bool value) {
    capture_->setSilencerEnabled(value);
    if (!value) capture_->silencerRestore();
}

// Decides whether a paste must wait for a screenshot that is about to arrive. True means the
// continuation was handed over and the caller must not paste itself; false means it was dropped
// and the paste should go ahead now.
bool AppDelegate::deferPasteForScreenshot(std::function<void()> continuation) {
    const CaptureBridge::Landing landing = capture_->landing();
    const double now = env_.scheduler.uptime();
    if (!landing.startedAt) return false;
    const double elapsed = now - *landing.startedAt;
    // A landing begun more than ten minutes ago is stale and holds up no paste.
    if (elapsed > 600) return false;
    bool defer = false;
    if (!landing.toolClosedAt) {
        // While the tool is still open the user has not finished the picture, so this paste is
        // meant for the present clipboard.
        if (capture_->isScreenshotProcessRunning(landing.startedWall - 2)) return false;
        // The tool is not running and no closing time is known: either the key was pressed under
        // 1.5 s ago and the tool may still be starting, or it was seen and has since gone.
        defer = elapsed < 1.5 || landing.sawTool;
    } else {
        // With the tool closed at 100.0 s, a paste at 101.2 s waits and one at 101.6 s does not.
        defer = now - *landing.toolClosedAt <= 1.5;
    }
    if (!defer) return false;
    log(QStringLiteral("screenshots"), QStringLiteral("Ctrl+V while a screenshot is landing: waiting for it"));
    capture_->landingWait(2.5, std::move(continuation));
    return true;
}

// Armed with no time limit while the clipboard still holds the screenshot; after any other change,
// only for the markup window, which counts as at least 3 seconds. A setting of 0 gives 3 s, a
// setting of 10 gives 10 s.
bool AppDelegate::isScreenshotTextArmed() {
    if (!lastScreenshot_) return false;
    if (screenshotClipboardChange_ && *screenshotClipboardChange_ == env_.pasteboard.changeCount()) return true;
    const qint64 window = preferences_.get(pref::markupWindowSeconds);
    return env_.scheduler.uptime() - lastScreenshotAt_ < static_cast<double>(std::max<qint64>(window, 3));
}

void AppDelegate::pasteScreenshotText() {
    if (!lastScreenshot_) return;
    // A copy, because another screenshot may replace the member while recognition runs.
    const marrowdeck::ClipboardItem taken = *lastScreenshot_;
    const std::optional<RunningApplication> target = env_.platform.workspace->frontmostApplication();
    // Rereads the item, since its text may have been stored after it was taken. If it is gone or
    // the read fails, the copy serves.
    auto fetch = [this, taken] {
        try {
            if (auto current = repository_->item(taken.id)) return *current;
        } catch (...) {
        }
        return taken;
    };
    // The common end of all paths, run at once for known text or later from the recognition
    // callback. It may therefore not assume that the front application is still the one at the key
    // press.
    auto finish = [this, taken, target, fetch](std::optional<QString> text) {
        auto nothing = [] {
            log(QStringLiteral("screenshots"), QStringLiteral("Ctrl+Shift+V: no text found in the screenshot"));
        };
        if (!text || text->isEmpty()) {
            nothing();
            env_.platform.application->beep();
            return;
        }
        // Fetched again because a blurred copy may have been made during recognition; the pasted
        // text then has to be redacted as well.
        const marrowdeck::ClipboardItem again = fetch();
        if (capture_->hasBlurredCopy(again))
            text = QString::fromStdString(marrowdeck::SensitiveText::redact(text->toStdString()));
        if (text->isEmpty()) {
            nothing();
            env_.platform.application->beep();
            return;
        }
        const auto front = env_.platform.workspace->frontmostApplication();
        // Same means the same process, or none both times. If the user switched meanwhile, the
        // text is dropped before the clipboard is touched, so it does not land in another window.
        const bool same = front.has_value() == target.has_value() && (!front || front->processId == target->processId);
        if (!same) return;
        auto content = std::make_unique<QMimeData>();
        content->setText(*text);
        env_.pasteboard.write(std::move(content));
        capture_->markInternalWrite();
        const std::int64_t written = env_.pasteboard.changeCount();
        // Armed with the exact text and target before the key is sent, so that the undo is ready
        // once the text arrives.
        pasteUndo_->arm(target, *text, env_.scheduler.uptime());
        pasteService_->postCommandV();
        model_->timeSaved().record(TimeSavedTracker::Event::screenshotText, nowDate());
        env_.scheduler.after(0.6, this, [this, written, taken] {
            if (env_.pasteboard.changeCount() != written) return;
            if (!pasteService_->write(taken)) return;
            capture_->markInternalWrite();
            // Writing the screenshot back gave the clipboard a new count. Remembering it keeps
            // isScreenshotTextArmed true, so the gesture can be repeated.
            screenshotClipboardChange_ = env_.pasteboard.changeCount();
        });
    };

    const marrowdeck::ClipboardItem current = fetch();
    // Text recognised earlier is used directly, without a second recognition.
    if (current.ocrText && !current.ocrText->empty()) {
        finish(QString::fromStdString(*current.ocrText));
        return;
    }
    const auto original = capture_->originalImagePath(current);
    if (!original) {
        finish(std::nullopt);
        return;
    }
    QPointer<AppDelegate> self(this);
    capture_->recognizeText(*original, [self, id = current.id, finish](std::optional<QString> text) {
        // Must come before finish, which holds a plain pointer to the delegate.
        if (!self) return;
        if (text && !text->isEmpty()) {
            try {
                // Stored so that the next press takes the direct way above; if storing fails, this
                // paste still goes on.
                self->repository_->setOCRText(id, text->toStdString());
            } catch (...) {
            }
        }
        finish(text);
    });
}

// Copies the key settings into the interceptor and starts or stops its tap to match. It can be run
// again after any change.
void AppDelegate::applyInterceptorSettings() {
    PasteKeyInterceptor& keys = *interceptor_;
    keys.mode = preferences_.get(pref::pasteTrigger);
    keys.doubleCommandEnabled = preferences_.get(pref::doubleCommandEnabled);
    keys.doubleShiftEnabled = preferences_.get(pref::doubleShiftColorPicker);
    keys.markupEnabled = preferences_.get(pref::markupAfterScreenshot);
    keys.screenshotTextEnabled = preferences_.get(pref::screenshotTextPaste);
    keys.undoEnabled = preferences_.get(pref::undoPaste);
    if (keys.undo) {
        keys.undo->enabled = keys.undoEnabled;
        // Drops a paste already remembered, so that it can't be undone after the feature was
        // switched off.
        if (!keys.undoEnabled) keys.undo->plan.reset();
    }
    keys.reset();
    // Looked up before the lock is taken, so that the lock is held for no more than three
    // assignments. A letter without a key code falls back to its default.
    const auto v = pasteService_->keyCode(u'v');
    const auto d = pasteService_->keyCode(u'd');
    const auto z = pasteService_->keyCode(u'z');
    {
        std::lock_guard lock(keys.shared.lock);
        keys.shared.keyCodeV = v.value_or(KeyTapShared::defaultV);
        keys.shared.keyCodeD = d.value_or(KeyTapShared::defaultD);
        keys.shared.keyCodeZ = z.value_or(KeyTapShared::defaultZ);
    }
    // Asked last because the answer depends on the settings above.
    if (keys.needsTap())
        keys.install();
    else
        keys.stop();
}

}  // namespace stashwell
