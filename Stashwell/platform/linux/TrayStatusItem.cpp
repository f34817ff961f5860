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
    // Shown even while no tray exists: at login the panel often starts after
    // us, and Qt docks a shown icon once a tray appears.
    wanted_ = true;
    if (!tray_->icon().isNull()) tray_->show();
    return isVisible();
}

bool TrayStatusItem::isVisible() const {
    return tray_->isVisible() && QSystemTrayIcon::isSystemTrayAvailable();
}

Result<void> TrayStatusItem::setSymbol(const QString& symbol) {
    const QString path = symbolPath(symbol);
    symbol_ = path.isEmpty() ? QString() : symbol;
    tray_->setIcon(path.isEmpty() ? QIcon() : QIcon(path));
    if (path.isEmpty()) return PlatformError{QStringLiteral("unknown symbol ") + symbol};
    // Qt will not show an icon without an image.
    if (wanted_) tray_->show();
    return Result<void>::success();
}

void TrayStatusItem::setAccessibleName(const QString& name) { tray_->setToolTip(name); }

void TrayStatusItem::setMenu(QMenu* menu) {
    menu_ = menu;
    tray_->setContextMenu(menu);
}

}  // namespace stashwell
