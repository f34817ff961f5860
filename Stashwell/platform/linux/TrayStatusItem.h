#pragma once
// The status item as a system tray icon (StatusNotifierItem or XEmbed,
// whichever the desktop offers through Qt). A left click opens the same
// menu as a right click, as the status item's single click does elsewhere.
#include "platform/StatusItem.h"

#include <QColor>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <optional>

class QSystemTrayIcon;

namespace stashwell {

class TrayStatusItem final : public QObject, public StatusItem {
    Q_OBJECT

public:
    explicit TrayStatusItem(QObject* parent = nullptr);
    ~TrayStatusItem() override;

    // The colour of the symbol on a tray of this background, as the
    // desktop's own tray icons are drawn: dark on a light tray, light on a
    // dark one.
    static QColor symbolColorOn(const QColor& background);
    // The foreground an XEmbed tray asks its icons to take
    // (_NET_SYSTEM_TRAY_COLORS), when the tray there says one.
    static std::optional<QColor> trayForeground();
    // The colour the symbol is drawn in now: the tray's own foreground, or
    // the one that reads on the desktop theme's background.
    static QColor symbolColor();

    bool show() override;
    bool isVisible() const override;
    Result<void> setSymbol(const QString& symbol) override;
    QString symbol() const override { return symbol_; }
    void setAccessibleName(const QString& name) override;
    void setMenu(QMenu* menu) override;
    QMenu* menu() const override { return menu_; }

private:
    QSystemTrayIcon* tray_;
    QPointer<QMenu> menu_;
    QString symbol_;
    bool wanted_ = false;  // show() was asked for
};

}  // namespace stashwell
