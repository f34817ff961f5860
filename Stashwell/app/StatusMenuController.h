#pragma once
// The status item in the panel's notification area and its menu: rebuilt
// when capture is paused or resumed, refreshed each time it opens. The items
// that belong to other parts of the shell are announced as signals. Main
// thread only.
#include <QAction>
#include <QObject>
#include <QPointer>

#include <memory>

#include "foundation/PreferenceKeys.h"

class QMenu;

namespace stashwell {

class AccessibilityTrust;
class Application;
class Preferences;
class ShortcutRegistry;
class StatusItem;
class UpdateManager;

class StatusMenuController : public QObject {
    Q_OBJECT

public:
    static inline const QString openPaletteShortcut = shortcutName::openPalette;
    static inline const QString pauseCaptureShortcut = shortcutName::pauseCapture;
    static inline const QString pickColorShortcut = shortcutName::pickColor;

    struct Dependencies {
        StatusItem& statusItem;
        AccessibilityTrust& accessibility;
        Application& application;
        Preferences& preferences;
        ShortcutRegistry& shortcuts;
        UpdateManager* updates;  // null: no "Check for Updates…" (developer builds)
    };

    explicit StatusMenuController(Dependencies dependencies, QObject* parent = nullptr);
    ~StatusMenuController() override;

    // Shows the item with its menu.
    void createStatusItem();
    void buildStatusMenu();
    void refreshStatusMenuState();

    QMenu* menu() const { return menu_.get(); }
    QAction* accessibilityItem() const { return accessibilityItem_; }
    QAction* silentItem() const { return silentItem_; }

signals:
    void openPaletteRequested();
    void accessibilityRequested();
    void pickColorRequested();
    void settingsRequested();
    void welcomeRequested();

private:
    void togglePreference(const Setting<bool>& setting);
    void checkForUpdates();

    Dependencies d_;
    std::unique_ptr<QMenu> menu_;
    QPointer<QAction> accessibilityItem_;
    QPointer<QAction> silentItem_;
};

}  // namespace stashwell
