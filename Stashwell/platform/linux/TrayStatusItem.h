#pragma once
// The status item as a system tray icon (StatusNotifierItem or XEmbed,
// whichever the desktop offers through Qt). A left click opens the same
// menu as a right click, as the status item's single click does elsewhere.
#include "platform/StatusItem.h"

#include <QColor>
#include <QMenu>
#include <QObject>
#include <QPointer>

class QSystemTrayIcon;

namespace stashwell {

class TrayStatusItem final : public QObject, public StatusItem {
    Q_OBJECT

public:
    explicit TrayStatusItem(QObject* parent = nullptr);
    ~TrayStatusItem() override;

    // The colour the symbol is drawn in.
    static const QColor symbolColor;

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
