// The status item's menu, rebuilt when capture is paused or resumed and
// refreshed each time it opens.
#include <QAction>
#include <QCoreApplication>
#include <QMenu>

#include "app/AppDelegate.h"
#include "app/DiagnosticLog.h"
#include "app/Preferences.h"
#include "app/UpdateManager.h"
#include "palette/PanelController.h"
#include "platform/ShortcutRegistry.h"

namespace stashwell {

void AppDelegate::createStatusItem() {
    StatusItem& item = *env_.platform.statusItem;
    item.setAccessibleName(QStringLiteral("Stashwell"));
    buildStatusMenu();
    item.show();
}

void AppDelegate::buildStatusMenu() {
    StatusItem& item = *env_.platform.statusItem;
    const bool capturing = preferences_.get(pref::captureEnabled);
    item.setSymbol(capturing ? QStringLiteral("list.clipboard") : QStringLiteral("pause.circle"));

    auto menu = std::make_unique<QMenu>();
    ShortcutRegistry& shortcuts = env_.shortcuts;
    // An item whose key follows a recorded shortcut shows it, and follows
    // later recordings without a rebuild.
    auto followShortcut = [&shortcuts](QAction* action, const QString& name) {
        auto update = [action, &shortcuts, name] {
            const auto combination = shortcuts.shortcut(name);
            action->setShortcut(combination ? QKeySequence(*combination) : QKeySequence());
        };
        update();
        QObject::connect(&shortcuts, &ShortcutRegistry::shortcutChanged, action, [update, name](const QString& changed) {
            if (changed == name) update();
        });
    };

    QAction* open = menu->addAction(QStringLiteral("Open Stashwell"), this, [this] { openPalette(); });
    followShortcut(open, openPaletteShortcut);
    menu->addSeparator();
    QAction* pause = menu->addAction(capturing ? QStringLiteral("Pause Capture") : QStringLiteral("Resume Capture"),
                                     this, [this] { togglePreference(pref::captureEnabled); });
    followShortcut(pause, pauseCaptureShortcut);
    accessibilityMenuItem_ = menu->addAction(QStringLiteral("Allow Accessibility for Auto-Paste…"), this,
                                             [this] { requestAccessibility(); });
    accessibilityMenuItem_->setVisible(!isTrusted());
    silentMenuItem_ = menu->addAction(QStringLiteral("Silent Screenshots"), this,
                                      [this] { togglePreference(pref::silentScreenshots); });
    silentMenuItem_->setToolTip(QStringLiteral("No shutter sound, for screenshots in meetings"));
    silentMenuItem_->setCheckable(true);
    silentMenuItem_->setChecked(preferences_.get(pref::silentScreenshots));
    QAction* pick = menu->addAction(QStringLiteral("Pick Color from Screen (double-tap ⇧)"), this,
                                    [this] { pickColor(); });
    followShortcut(pick, pickColorShortcut);
    menu->addSeparator();
    menu->addAction(QStringLiteral("Settings…"), QKeySequence(Qt::ControlModifier | Qt::Key_Comma), this,
                    [this] { openSettings(); });
    menu->addAction(QStringLiteral("Welcome Guide"), this, [this] { openWelcome(); });
    if (updates_ && updates_->controller())
        menu->addAction(QStringLiteral("Check for Updates…"), this, [this] { checkForUpdates(); });
    // Quit goes to the application object, not to the delegate.
    QAction* quit = menu->addAction(QStringLiteral("Quit Stashwell"));
    quit->setShortcut(QKeySequence(Qt::ControlModifier | Qt::Key_Q));
    connect(quit, &QAction::triggered, quit, [app = env_.platform.application.get()] { app->terminate(); });

    connect(menu.get(), &QMenu::aboutToShow, this, [this] { refreshStatusMenuState(); });
    item.setMenu(menu.get());
    statusMenu_ = std::move(menu);  // the previous menu goes only after the item let go of it
}

void AppDelegate::refreshStatusMenuState() {
    if (accessibilityMenuItem_) accessibilityMenuItem_->setVisible(!isTrusted());
    if (silentMenuItem_) silentMenuItem_->setChecked(preferences_.get(pref::silentScreenshots));
}

// Qt's text fields carry the standard editing keys (Ctrl+Z, Ctrl+Shift+Z,
// Ctrl+X, Ctrl+C, Ctrl+V, Ctrl+A) themselves, and a tray application has no
// menu bar to put them in, so there is nothing to build.
void AppDelegate::buildMainMenu() {}

void AppDelegate::openPalette() {
    if (panel_) panel_->show();
}

void AppDelegate::togglePreference(const Setting<bool>& setting) { preferences_.set(setting, !preferences_.get(setting)); }

void AppDelegate::checkForUpdates() {
    if (updates_) {
        updates_->checkForUpdates();
        return;
    }
    log(QStringLiteral("updates"), QStringLiteral("developer build: updates are off"));
}

}  // namespace stashwell
