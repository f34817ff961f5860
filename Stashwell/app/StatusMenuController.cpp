#include "app/StatusMenuController.h"

#include <QAction>
#include <QMenu>

#include "app/UpdateManager.h"
#include "foundation/Log.h"
#include "foundation/Preferences.h"
#include "platform/AccessibilityTrust.h"
#include "platform/Application.h"
#include "platform/ShortcutRegistry.h"
#include "platform/StatusItem.h"

namespace stashwell {

StatusMenuController::StatusMenuController(Dependencies dependencies, QObject* parent)
    : QObject(parent), d_(dependencies) {}

StatusMenuController::~StatusMenuController() {
    // The item must not keep pointing at a menu that is gone.
    if (d_.statusItem.menu() == menu_.get()) d_.statusItem.setMenu(nullptr);
}

void StatusMenuController::createStatusItem() {
    d_.statusItem.setAccessibleName(QStringLiteral("Stashwell"));
    buildStatusMenu();
    d_.statusItem.show();
}

void StatusMenuController::buildStatusMenu() {
    const bool capturing = d_.preferences.get(pref::captureEnabled);
    const QString symbol = capturing ? QStringLiteral("list.clipboard") : QStringLiteral("pause.circle");
    if (const Result<void> set = d_.statusItem.setSymbol(symbol); !set)
        logWarning(logApp, QStringLiteral("couldn't set the status item's icon: ") + set.error().reason);

    auto menu = std::make_unique<QMenu>();
    ShortcutRegistry& shortcuts = d_.shortcuts;
    // An item whose key follows a recorded shortcut shows it, and follows
    // later recordings without a rebuild.
    auto followShortcut = [&shortcuts](QAction* action, const QString& name) {
        auto update = [action, &shortcuts, name] {
            const auto combination = shortcuts.shortcut(name);
            action->setShortcut(combination ? QKeySequence(*combination) : QKeySequence());
        };
        update();
        QObject::connect(&shortcuts, &ShortcutRegistry::shortcutChanged, action,
                         [update, name](const QString& changed) {
                             if (changed == name) update();
                         });
    };

    QAction* open =
        menu->addAction(QStringLiteral("Open Stashwell"), this, &StatusMenuController::openPaletteRequested);
    followShortcut(open, openPaletteShortcut);
    menu->addSeparator();
    QAction* pause =
        menu->addAction(capturing ? QStringLiteral("Pause Capture") : QStringLiteral("Resume Capture"), this,
                        [this] { togglePreference(pref::captureEnabled); });
    followShortcut(pause, pauseCaptureShortcut);
    // Nothing is allowed per application here: the item says what is so
    // and shows the tour's page on it.
    accessibilityItem_ = menu->addAction(QStringLiteral("Why Auto-Paste Is Off…"), this,
                                         &StatusMenuController::accessibilityRequested);
    accessibilityItem_->setVisible(!d_.accessibility.isTrusted());
    silentItem_ = menu->addAction(QStringLiteral("Silent Screenshots"), this,
                                  [this] { togglePreference(pref::silentScreenshots); });
    silentItem_->setToolTip(QStringLiteral("No shutter sound, for screenshots in meetings"));
    silentItem_->setCheckable(true);
    silentItem_->setChecked(d_.preferences.get(pref::silentScreenshots));
    QAction* pick = menu->addAction(QStringLiteral("Pick Color from Screen (double-tap Shift)"), this,
                                    &StatusMenuController::pickColorRequested);
    followShortcut(pick, pickColorShortcut);
    menu->addSeparator();
    menu->addAction(QStringLiteral("Settings…"), QKeySequence(Qt::ControlModifier | Qt::Key_Comma), this,
                    &StatusMenuController::settingsRequested);
    menu->addAction(QStringLiteral("Welcome Guide"), this, &StatusMenuController::welcomeRequested);
    if (d_.updates && d_.updates->canCheckForUpdates())
        menu->addAction(QStringLiteral("Check for Updates…"), this, [this] { checkForUpdates(); });
    // Quit goes to the application object, not through the shell.
    QAction* quit = menu->addAction(QStringLiteral("Quit Stashwell"));
    quit->setShortcut(QKeySequence(Qt::ControlModifier | Qt::Key_Q));
    connect(quit, &QAction::triggered, quit, [application = &d_.application] { application->terminate(); });

    connect(menu.get(), &QMenu::aboutToShow, this, &StatusMenuController::refreshStatusMenuState);
    d_.statusItem.setMenu(menu.get());
    // The previous menu goes only after the item let go of it, and on a later
    // turn: the rebuild may come from one of its own items.
    if (menu_) menu_.release()->deleteLater();
    menu_ = std::move(menu);
}

void StatusMenuController::refreshStatusMenuState() {
    if (accessibilityItem_) accessibilityItem_->setVisible(!d_.accessibility.isTrusted());
    if (silentItem_) silentItem_->setChecked(d_.preferences.get(pref::silentScreenshots));
}

void StatusMenuController::togglePreference(const Setting<bool>& setting) {
    d_.preferences.set(setting, !d_.preferences.get(setting));
}

void StatusMenuController::checkForUpdates() {
    if (d_.updates) {
        d_.updates->checkForUpdates();
        return;
    }
    log(logUpdates, QStringLiteral("developer build: updates are off"));
}

}  // namespace stashwell
