#pragma once
// What the key gestures and global shortcuts mean: showing and hiding the
// palette, pausing capture, picking a colour from the screen (filed in the
// "Colors" folder), and keeping the key interceptor in step with its
// settings. Answers the interceptor's questions at once. Main thread only.
#include <QObject>
#include <QString>

#include <functional>

#include "MarrowdeckCore/TextTools/ColorValue.h"
#include "services/PasteKeyInterceptor.h"

namespace marrowdeck {
class HistoryRepository;
}

namespace stashwell {

class ClipboardWriter;
class Clock;
class ColorPicker;
class ColorsFolder;
class PanelController;
class PasteController;
class PasteService;
class PasteUndo;
class Preferences;
class ScreenshotController;

class KeyGestureController : public QObject, public KeyGestureQuestions {
    Q_OBJECT

public:
    struct Dependencies {
        Preferences& preferences;
        Clock& clock;
        ClipboardWriter& clipboard;
        PasteService& pasteService;
        PasteUndo& pasteUndo;
        PasteKeyInterceptor& interceptor;
        ColorPicker& colorPicker;
        ColorsFolder& colorsFolder;
        marrowdeck::HistoryRepository& repository;
        PanelController& panel;
        PasteController& paste;
        ScreenshotController& screenshots;
    };

    explicit KeyGestureController(Dependencies dependencies, QObject* parent = nullptr);

    // The hotkey and the double tap show a hidden palette and hide a
    // visible one; holding Ctrl+V only shows it.
    void togglePalette(const QString& source);
    void openPaletteFromHold();
    void toggleCapture();
    // Hides a visible palette first, then lets the user pick.
    void pickColor();
    // The colour goes on the clipboard as "#RRGGBB" and into the history.
    void recordPickedColor(const marrowdeck::ColorValue& color);

    // Copies the key settings into the interceptor on a later turn of the
    // main loop (after the work under way), and applies them now.
    void scheduleInterceptorSettings();
    void applyInterceptorSettings();

    // KeyGestureQuestions.
    bool isPaletteVisible() override;
    bool isScreenshotTextArmed() override;
    bool deferPaste(std::function<void()> continuation) override;
    bool shouldPasteImagePath() override;
    bool isTerminalInFront() override;

private:
    Dependencies d_;
};

}  // namespace stashwell
