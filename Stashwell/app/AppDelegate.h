#pragma once
// The application delegate: owns every long-lived service for the life of
// the process, starts them in one fixed order when launching has finished,
// carries out the palette's commands, gives the key gestures, the status
// menu and the "stashwell:" links their meaning, and pastes items back.
// Everything runs on the main thread. Delayed work and callbacks handed to
// services are bound to the delegate, so they do nothing once it is gone.
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include "MarrowdeckCore/History/ClipboardItem.h"
#include "MarrowdeckCore/TextTools/ColorValue.h"
#include "app/CaptureBridge.h"
#include "app/Setting.h"
#include "app/TaskScheduler.h"
#include "palette/PaletteCommand.h"
#include "platform/Platform.h"

#include <QAction>
#include <QMenu>
class QNetworkAccessManager;

namespace marrowdeck {
class HistoryRepository;
class Scheduler;
}  // namespace marrowdeck

namespace stashwell {

class ColorPicker;
class Keychain;
class MeetingNotifier;
class PaletteModel;
class PanelController;
class Pasteboard;
class PasteKeyInterceptor;
class PasteService;
class PasteUndo;
class Preferences;
class ShortcutRegistry;
class UpdateManager;

class AppDelegate : public QObject {
    Q_OBJECT

public:
    static inline const QString openPaletteShortcut = QStringLiteral("openPaletteShortcut");
    static inline const QString pauseCaptureShortcut = QStringLiteral("pauseCapture");
    static inline const QString pickColorShortcut = QStringLiteral("pickColor");
    static inline const QString databaseAlert = QStringLiteral("Stashwell couldn't open its history database.");

    // What the delegate stands on; everything here outlives it.
    struct Environment {
        Platform& platform;
        Pasteboard& pasteboard;
        ShortcutRegistry& shortcuts;
        Keychain& keychain;
        TaskScheduler& scheduler;
        QNetworkAccessManager& network;
        std::shared_ptr<marrowdeck::Scheduler> mainScheduler;  // delivers history changes
        QString dataFolder;                                     // holds history.sqlite and Images
        bool developerBuild = false;
    };

    AppDelegate(Environment environment, Preferences& preferences, std::unique_ptr<CaptureBridge> capture,
                QObject* parent = nullptr);
    ~AppDelegate() override;

    // The launch sequence. False when the history database could not be
    // opened: the alert was shown, the application asked to end, and nothing
    // else was started.
    bool finishLaunching();
    void willTerminate();

    bool launchedAsLoginItem() const;
    void showWelcomeIfNeeded();
    void promptForAccessibility();
    QHash<QString, qint64> timeSavedLifetimeProvider() const;

    // Live reconfiguration.
    void subscribePreferences();
    void scheduleInterceptorSettings();
    void restartScreenshotWatcher();
    void restartCaptureWatcher(void (CaptureBridge::*start)());
    void rebuildPanel();
    void rebuildStatusMenu();
    void pruneHistoryNow();

    // Status menu.
    void createStatusItem();
    void buildStatusMenu();
    void refreshStatusMenuState();
    void buildMainMenu();
    void openPalette();
    void togglePreference(const Setting<bool>& setting);
    void openWelcome() { showOnboarding(); }
    void checkForUpdates();

    // Links and reopening.
    void handleURL(const QStringList& urls);
    bool applicationShouldHandleReopen();
    void openSettings();
    void showOnboarding();
    void requestAccessibility();
    void openAccessibilityPane();
    void saveTextToFile(const QString& text, const QString& suggestedName);

    // Command router.
    void handleCommand(const PaletteCommand& command);
    void expireConcealedText();
    std::optional<QString> saveImage(const marrowdeck::ClipboardItem& item, const QString& folder);
    std::pair<QString, QString> imageFileName(const marrowdeck::ClipboardItem& item) const;
    void saveImageAs(const marrowdeck::ClipboardItem& item);
    void openScreenshotApp();

    // Capture hand-offs and settings actions.
    void copyFreshDownload(const marrowdeck::ClipboardItem& item, const QString& filePath);
    void noteScreenshotReady(const marrowdeck::ClipboardItem& item);
    bool copyFreshScreenshotFile(const QByteArray& data, const QString& extension);
    void copyFreshScreenshot(const marrowdeck::ClipboardItem& item, bool alreadyCopied);
    void clearHistoryAction();
    qint64 itemCountAction();
    std::optional<QString> screenshotStatusAction();
    void replanMeetings();

    // Key gestures.
    void togglePalette(const QString& source);
    void toggleCapture();
    void pickColor();
    void handlePickedColor(const marrowdeck::ColorValue& color);
    std::optional<std::string> colorsFolderID();
    void openPaletteFromHold();
    bool isPaletteVisible() const;
    bool shouldPasteImagePath();
    void pasteClipboardImagePath();
    void openScreenshotMarkup();
    std::optional<QString> nameNewScreenshot();
    void screenshotShortcutPressed(bool controlHeld);
    bool deferPasteForScreenshot(std::function<void()> continuation);
    bool isScreenshotTextArmed();
    void pasteScreenshotText();
    void applyInterceptorSettings();
    void applySilentScreenshots(bool value);

    // Paste-back.
    void pasteBack();
    void pasteImagePathIntoTerminal(const marrowdeck::ClipboardItem& item);

    // The services, for the views and for tests.
    Preferences& preferences() const { return preferences_; }
    const std::shared_ptr<marrowdeck::HistoryRepository>& repository() const { return repository_; }
    CaptureBridge& capture() const { return *capture_; }
    PasteService* pasteService() const { return pasteService_.get(); }
    PasteKeyInterceptor& interceptor() const { return *interceptor_; }
    PasteUndo& pasteUndo() const { return *pasteUndo_; }
    ColorPicker& colorPicker() const { return *colorPicker_; }
    MeetingNotifier* meetingNotifier() const { return meetingNotifier_.get(); }
    UpdateManager* updates() const { return updates_; }
    PaletteModel* model() const { return model_.get(); }
    PanelController* panel() const { return panel_.get(); }
    QMenu* statusMenu() const { return statusMenu_.get(); }
    QAction* accessibilityMenuItem() const { return accessibilityMenuItem_; }
    QAction* silentMenuItem() const { return silentMenuItem_; }
    const std::optional<marrowdeck::ClipboardItem>& lastScreenshot() const { return lastScreenshot_; }
    std::optional<std::int64_t> screenshotClipboardChange() const { return screenshotClipboardChange_; }

private:
    // The wall clock as the history store's date type.
    std::chrono::system_clock::time_point nowDate() const;
    void writeText(const QString& text, bool concealed);
    void recordText(const QString& text, const QString& sourceAppName);
    void showScreenshotWatcherResult(const QString& successToast);
    bool isTrusted() const;

    Environment env_;
    Preferences& preferences_;
    std::shared_ptr<marrowdeck::HistoryRepository> repository_;
    std::unique_ptr<CaptureBridge> capture_;
    std::unique_ptr<PasteService> pasteService_;
    std::unique_ptr<PasteKeyInterceptor> interceptor_;
    std::unique_ptr<MeetingNotifier> meetingNotifier_;
    std::vector<QMetaObject::Connection> meetingAlertSettings_;
    std::unique_ptr<PaletteModel> model_;
    UpdateManager* updates_ = nullptr;  // a child of the delegate
    std::optional<marrowdeck::ClipboardItem> lastScreenshot_;
    double lastScreenshotAt_ = 0;
    std::optional<std::int64_t> screenshotClipboardChange_;
    std::unique_ptr<PasteUndo> pasteUndo_;
    std::unique_ptr<ColorPicker> colorPicker_;
    std::unique_ptr<PanelController> panel_;
    std::unique_ptr<QMenu> statusMenu_;
    QPointer<QAction> accessibilityMenuItem_;
    QPointer<QAction> silentMenuItem_;
    std::vector<QMetaObject::Connection> cancellables_;
    quint64 meetingDebounce_ = 0;
    quint64 pruneDebounce_ = 0;
};

}  // namespace stashwell
