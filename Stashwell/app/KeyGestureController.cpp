#include "app/KeyGestureController.h"

#include <QPointer>

#include "MarrowdeckCore/History/HistoryRepository.h"
#include "app/PasteController.h"
#include "app/ScreenshotController.h"
#include "foundation/HistoryDate.h"
#include "foundation/Log.h"
#include "foundation/Preferences.h"
#include "palette/PanelController.h"
#include "platform/Clock.h"
#include "services/CaptureCoordinator.h"
#include "services/ClipboardWriter.h"
#include "services/ColorPicker.h"
#include "services/ColorsFolder.h"
#include "services/PasteService.h"
#include "services/PasteUndo.h"
#include "services/Telemetry.h"

namespace stashwell {

KeyGestureController::KeyGestureController(Dependencies dependencies, QObject* parent)
    : QObject(parent), d_(dependencies) {}

bool KeyGestureController::isPaletteVisible() { return d_.panel.isVisible(); }

void KeyGestureController::togglePalette(const QString& source) {
    if (isPaletteVisible()) {
        d_.panel.hide(QStringLiteral("toggle"));
        return;
    }
    Telemetry::shared().recordOpen(source);
    d_.panel.show();
}

void KeyGestureController::openPaletteFromHold() {
    if (isPaletteVisible()) return;
    Telemetry::shared().recordOpen(QStringLiteral("holdV"));
    d_.panel.show();
}

void KeyGestureController::toggleCapture() {
    d_.preferences.set(pref::captureEnabled, !d_.preferences.get(pref::captureEnabled));
}

void KeyGestureController::pickColor() {
    if (d_.colorPicker.hasSampler()) return;
    if (isPaletteVisible()) {
        d_.panel.hide(QStringLiteral("pick color"), [picker = QPointer<ColorPicker>(&d_.colorPicker)] {
            if (picker) picker->pick();
        });
        return;
    }
    d_.colorPicker.pick();
}

void KeyGestureController::recordPickedColor(const marrowdeck::ColorValue& color) {
    const QString text = QString::fromStdString(color.hexString());
    d_.clipboard.writeText(text);
    try {
        const auto result = d_.repository.recordItem(marrowdeck::ClipboardItem::textItem(
            text.toStdString(), CaptureCoordinator::ownBundleID.toStdString(),
            ColorsFolder::pickerSource.toStdString(), historyDate(d_.clock.now())));
        if (const auto folder = d_.colorsFolder.id()) d_.repository.setFolder(result.item.id, *folder);
    } catch (const std::exception& error) {
        // The colour is on the clipboard all the same.
        logWarning(logColor,
                   QStringLiteral("couldn't keep a picked colour: ") + QString::fromUtf8(error.what()));
    }
    log(logColor, QStringLiteral("picked a color from the screen"));
}

bool KeyGestureController::isScreenshotTextArmed() { return d_.screenshots.isScreenshotTextArmed(); }

bool KeyGestureController::deferPaste(std::function<void()> continuation) {
    return d_.screenshots.deferPaste(std::move(continuation));
}

bool KeyGestureController::shouldPasteImagePath() { return d_.paste.shouldPasteImagePath(); }

bool KeyGestureController::isTerminalInFront() { return d_.pasteService.isTerminalInFront(); }

void KeyGestureController::scheduleInterceptorSettings() {
    d_.clock.post(this, [this] { applyInterceptorSettings(); });
}

void KeyGestureController::applyInterceptorSettings() {
    PasteKeyInterceptor& keys = d_.interceptor;
    keys.mode = d_.preferences.get(pref::pasteTrigger);
    keys.doubleCommandEnabled = d_.preferences.get(pref::doubleCommandEnabled);
    keys.doubleShiftEnabled = d_.preferences.get(pref::doubleShiftColorPicker);
    keys.markupEnabled = d_.preferences.get(pref::markupAfterScreenshot);
    keys.screenshotTextEnabled = d_.preferences.get(pref::screenshotTextPaste);
    keys.undoEnabled = d_.preferences.get(pref::undoPaste);
    keys.terminalPasteEnabled = d_.preferences.get(pref::terminalImagePaths);
    d_.pasteUndo.enabled = keys.undoEnabled;
    if (!keys.undoEnabled) d_.pasteUndo.plan.reset();
    keys.reset();
    keys.resolveKeyCodes();
    if (keys.needsTap())
        keys.install();
    else
        keys.stop();
}

}  // namespace stashwell
