#pragma once
// The icon in the panel's notification area with its menu. The menu is an
// ordinary QMenu owned by the shell, so the menu model can be built, opened
// (aboutToShow) and triggered in tests without any tray.
#include <QString>

#include "platform/Result.h"

class QMenu;

namespace stashwell {

class StatusItem {
public:
    virtual ~StatusItem() = default;

    // Shows the item when the desktop offers a notification area. Returns
    // whether the item is on screen.
    virtual bool show() = 0;
    // True when the item exists on screen and can be clicked.
    virtual bool isVisible() const = 0;

    // Sets the icon by symbol name ("list.clipboard", "pause.circle"). Fails
    // and leaves the item without an icon when the symbol is unknown.
    virtual Result<void> setSymbol(const QString& symbol) = 0;
    virtual QString symbol() const = 0;
    // The tooltip and accessible name of the item.
    virtual void setAccessibleName(const QString& name) = 0;

    // Replaces the menu. The item does not take ownership; the menu's
    // aboutToShow signal fires each time the menu opens.
    virtual void setMenu(QMenu* menu) = 0;
    virtual QMenu* menu() const = 0;
};

}  // namespace stashwell
