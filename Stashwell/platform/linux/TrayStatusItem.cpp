#include "platform/linux/TrayStatusItem.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMenu>
#include <QPalette>
#include <QSystemTrayIcon>

#include "platform/Symbols.h"
#include "platform/linux/X11Display.h"

// Last: Xlib's macros must not meet the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace stashwell {

TrayStatusItem::TrayStatusItem(QObject* parent) : QObject(parent), tray_(new QSystemTrayIcon(this)) {
    connect(tray_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger && menu_) menu_->popup(QCursor::pos());
    });
}

TrayStatusItem::~TrayStatusItem() = default;

QColor TrayStatusItem::symbolColorOn(const QColor& background) {
    // The desktop themes' own symbolic icon shades.
    return background.lightness() >= 128 ? QColor(0x2e, 0x34, 0x36) : QColor(0xdf, 0xe1, 0xe5);
}

std::optional<QColor> TrayStatusItem::trayForeground() {
    const std::unique_ptr<X11Display> display = X11Display::open();
    if (!display) return std::nullopt;
    const QByteArray selection = "_NET_SYSTEM_TRAY_S" + QByteArray::number(DefaultScreen(display->get()));
    const Window tray = XGetSelectionOwner(display->get(), display->atom(selection.constData()));
    if (tray == None) return std::nullopt;
    // Red, green and blue of the normal foreground, then of the error,
    // warning and success colours, each in 16 bits.
    const std::vector<unsigned long> colors =
        display->cardinals(tray, "_NET_SYSTEM_TRAY_COLORS", XA_CARDINAL);
    if (colors.size() < 3) return std::nullopt;
    return QColor::fromRgba64(quint16(colors[0]), quint16(colors[1]), quint16(colors[2]));
}

QColor TrayStatusItem::symbolColor() {
    if (const std::optional<QColor> asked = trayForeground()) return *asked;
    return symbolColorOn(QGuiApplication::palette().color(QPalette::Window));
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
    const bool known = symbols::exists(symbol);
    symbol_ = known ? symbol : QString();
    tray_->setIcon(known ? QIcon(QPixmap::fromImage(symbols::image(symbol, 64, symbolColor()))) : QIcon());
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
