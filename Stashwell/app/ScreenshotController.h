#pragma once
// What happens around screenshots and downloaded images: fresh ones go to
// the clipboard when the user wants that, the latest screenshot is kept for
// the key gestures (Ctrl+D to mark it up, Ctrl+Shift+V to paste its text),
// a paste pressed while a screenshot lands waits for it, the shutter stays
// quiet on request, and the palette's screenshot set-up commands. Main
// thread only.
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

#include "MarrowdeckCore/History/ClipboardItem.h"
#include "platform/Workspace.h"
#include "services/CaptureCoordinator.h"

namespace marrowdeck {
class HistoryRepository;
}

namespace stashwell {

class Application;
class ClipboardWriter;
class Clock;
class ImageStore;
class NoticeSink;
class PaletteRequests;
class PanelVisibility;
class PasteKeyInterceptor;
class PasteService;
class PasteUndo;
class Preferences;
class ScreenshotLanding;
class ScreenshotNamer;
class ScreenshotSettings;
class ScreenshotSilencer;
class SystemLog;
class UsageEvents;
class Workspace;

class ScreenshotController : public QObject, public ScreenshotHandoff {
    Q_OBJECT

public:
    static constexpr double landingWaitSeconds = 2.5;
    static constexpr double textRestoreSeconds = 0.6;
    // The shortest time Ctrl+D and Ctrl+Shift+V stay armed after a screenshot.
    static constexpr double minimumArmedSeconds = 3;

    struct Dependencies {
        Preferences& preferences;
        Clock& clock;
        Application& application;
        Workspace& workspace;
        SystemLog& systemLog;
        ScreenshotSettings& screenshotSettings;
        ClipboardWriter& clipboard;
        PasteService& pasteService;
        PasteUndo& pasteUndo;
        marrowdeck::HistoryRepository& repository;
        ImageStore& images;
        CaptureCoordinator& capture;
        ScreenshotNamer& namer;
        ScreenshotSilencer& silencer;
        ScreenshotLanding& landing;
        PasteKeyInterceptor& interceptor;
        PanelVisibility& panel;
        NoticeSink& notices;
        UsageEvents& usage;
        PaletteRequests& palette;
    };

    explicit ScreenshotController(Dependencies dependencies, QObject* parent = nullptr);

    // Capture hand-offs.
    bool copyFreshScreenshotFile(const QByteArray& bytes, const QString& extension) override;
    void copyFreshScreenshot(const marrowdeck::ClipboardItem& item, bool alreadyCopied);
    void copyFreshDownload(const marrowdeck::ClipboardItem& item, const QString& filePath);
    void noteScreenshotReady(const marrowdeck::ClipboardItem& item);

    // Key gestures.
    void screenshotShortcutPressed(bool controlHeld);
    bool deferPaste(std::function<void()> continuation);
    bool isScreenshotTextArmed();
    void pasteScreenshotText();
    void openScreenshotMarkup();

    // Sounds a silent screenshot left off come back, and the silencer
    // follows its setting.
    void repairSilentMode();
    void setSilentScreenshots(bool on);

    // The palette's commands and the settings page's status.
    void enableScreenshotImport();
    void setUpScreenshots();
    void openScreenshotOptions();
    std::optional<QString> screenshotStatus() const;

    const std::optional<marrowdeck::ClipboardItem>& lastScreenshot() const { return lastScreenshot_; }
    std::optional<std::int64_t> screenshotClipboardChange() const { return screenshotClipboardChange_; }

private:
    void showWatcherResult(const QString& successToast);
    void finishScreenshotText(const marrowdeck::ClipboardItem& taken,
                              const std::optional<RunningApplication>& target, std::optional<QString> text);
    marrowdeck::ClipboardItem currentVersion(const marrowdeck::ClipboardItem& item);
    void openScreenshotApp();

    Dependencies d_;
    std::optional<marrowdeck::ClipboardItem> lastScreenshot_;
    double lastScreenshotAt_ = 0;  // uptime
    std::optional<std::int64_t> screenshotClipboardChange_;
};

}  // namespace stashwell
