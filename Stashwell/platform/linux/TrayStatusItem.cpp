#include "platform/linux/TrayStatusItem.h"

#include <QCursor>
#include <QFile>
#include <QMenu>
#include <QSystemTrayIcon>

// The symbols live in a resource of this static library, which the linker
// would drop unless something names it.
static void initSymbolResources() { Q_INIT_RESOURCE(symbols); }

namespace stashwell {

TrayStatusItem::TrayStatusItem(QObject* parent) : QObject(parent), tray_(new QSystemTrayIcon(this)) {
    initSymbolResources();
    connect(tray_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger && menu_) menu_->popup(QCursor::pos());
    });
}

TrayStatusItem::~TrayStatusItem() = default;

QString TrayStatusItem::symbolPath(const QString& symbol) {
    const QString path = QStringLiteral(":/symbols/%1.svg").arg(symbol);
    return symbol.isEmpty() || symbol.contains(QLatin1Char('/')) || !QFile::exists(path) ? QString() : path;
}

bool TrayStatusItem::show() {
    if (!QSystemTrayIcon::isSystemTrayAvailable()) return false;
    tray_->show();
    return tray_->isVisible();
}

bool TrayStatusItem::isVisible() const { return tray_->isVisible() && QSystemTrayIcon::isSystemTrayAvailable(); }

bool TrayStatusItem::setSymbol(const QString& symbol) {
    const QString path = symbolPath(symbol);
    symbol_ = path.isEmpty() ? QString() : symbol;
    tray_->setIcon(path.isEmpty() ? QIcon() : QIcon(path));
    return !path.isEmpty();
}

void TrayStatusItem::setAccessibleName(const QString& name) { tray_->setToolTip(name); }

void TrayStatusItem::setMenu(QMenu* menu) {
    menu_ = menu;
    tray_->setContextMenu(menu);
}

}  // namespace stashwell
