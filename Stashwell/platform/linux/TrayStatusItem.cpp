#include "platform/linux/TrayStatusItem.h"

#include <QCursor>
#include <QMenu>
#include <QSystemTrayIcon>

#include "platform/Symbols.h"

namespace stashwell {

TrayStatusItem::TrayStatusItem(QObject* parent) : QObject(parent), tray_(new QSystemTrayIcon(this)) {
    connect(tray_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger && menu_) menu_->popup(QCursor::pos());
    });
}

TrayStatusItem::~TrayStatusItem() = default;

// A mid grey that reads on light and dark panels alike.
const QColor TrayStatusItem::symbolColor = QColor(0xb8, 0xbc, 0xc4);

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
    const bool known = symbols::exists(symbol);
    symbol_ = known ? symbol : QString();
    tray_->setIcon(known ? QIcon(QPixmap::fromImage(symbols::image(symbol, 64, symbolColor))) : QIcon());
    if (!known) return PlatformError{QStringLiteral("unknown symbol ") + symbol};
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
