#pragma once
#include "platform/StatusItem.h"

#include <QMenu>
#include <QPointer>
#include <QStringList>

namespace stashwell {

class FakeStatusItem : public StatusItem {
public:
    bool show() override {
        visible = trayAvailable;
        return visible;
    }
    bool isVisible() const override { return visible; }
    Result<void> setSymbol(const QString& name) override {
        const bool known = knownSymbols.contains(name);
        symbolName = known ? name : QString();
        if (!known) return PlatformError{QStringLiteral("unknown symbol ") + name};
        return Result<void>::success();
    }
    QString symbol() const override { return symbolName; }
    void setAccessibleName(const QString& name) override { accessibleName = name; }
    void setMenu(QMenu* menu) override { currentMenu = menu; }
    QMenu* menu() const override { return currentMenu; }

    // What a click on the item does: the menu is about to open.
    void openMenu() {
        if (currentMenu) emit currentMenu->aboutToShow();
    }

    bool trayAvailable = true;
    bool visible = false;
    QStringList knownSymbols{QStringLiteral("list.clipboard"), QStringLiteral("pause.circle")};
    QString symbolName;
    QString accessibleName;
    QPointer<QMenu> currentMenu;
};

}  // namespace stashwell
