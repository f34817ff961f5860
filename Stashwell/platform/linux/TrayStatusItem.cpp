#include "platform/linux/TrayStatusItem.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QIconEngine>
#include <QMenu>
#include <QPainter>
#include <QPalette>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTimer>

#include "platform/Symbols.h"
#include "platform/linux/X11Display.h"

// Last: Xlib's macros must not meet the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace stashwell {

namespace {

// The tray symbol, drawn at whatever size the tray asks for. Its name is
// what a StatusNotifierItem host looks up in the icon theme; the pictures
// are for every tray that takes pictures.
class TraySymbolEngine final : public QIconEngine {
public:
    TraySymbolEngine(QString symbol, TrayStatusItem::Look look, QString themeName)
        : symbol_(std::move(symbol)), look_(std::move(look)), themeName_(std::move(themeName)) {}
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        const int side = std::min(rect.width(), rect.height());
        QImage drawn = TrayStatusItem::draw(symbol_, qRound(side * ratio), look_);
        drawn.setDevicePixelRatio(ratio);
        painter->drawImage(
            QPointF(rect.x() + (rect.width() - side) / 2.0, rect.y() + (rect.height() - side) / 2.0), drawn);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override {
        return QPixmap::fromImage(
            TrayStatusItem::draw(symbol_, std::min(size.width(), size.height()), look_));
    }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        return {QSize(16, 16), QSize(22, 22), QSize(24, 24), QSize(32, 32), QSize(48, 48), QSize(64, 64)};
    }
    QString iconName() override { return themeName_; }
    QIconEngine* clone() const override { return new TraySymbolEngine(symbol_, look_, themeName_); }

private:
    QString symbol_;
    TrayStatusItem::Look look_;
    QString themeName_;
};

// The widget Qt docks in an XEmbed tray.
bool isDockedIcon(const QObject* object) {
    return object->isWidgetType() && object->objectName() == QLatin1String("QSystemTrayIconSys");
}

}  // namespace

TrayStatusItem::TrayStatusItem(QObject* parent)
    : QObject(parent), tray_(new QSystemTrayIcon(this)), settled_(new QTimer(this)) {
    connect(tray_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger && menu_) menu_->popup(QCursor::pos());
    });
    // The tray has drawn itself around the docked icon a moment after
    // the icon moved.
    settled_->setSingleShot(true);
    settled_->setInterval(250);
    connect(settled_, &QTimer::timeout, this, &TrayStatusItem::readTrayBackground);
}

TrayStatusItem::~TrayStatusItem() {
    if (qApp) qApp->removeEventFilter(this);
}

QColor TrayStatusItem::symbolColorOn(const QColor& background) {
    // The desktop themes' own symbolic icon shades.
    return background.lightness() >= 128 ? QColor(0x2e, 0x34, 0x36) : QColor(0xdf, 0xe1, 0xe5);
}

std::optional<QColor> TrayStatusItem::trayForeground() {
    const std::shared_ptr<X11Display> display = X11Display::shared();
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

TrayStatusItem::Look TrayStatusItem::lookFor(const std::optional<QColor>& foreground,
                                             const std::optional<QColor>& background, const QColor& window) {
    if (foreground) return {*foreground, std::nullopt};
    if (background) return {symbolColorOn(*background), std::nullopt};
    const QColor ink = symbolColorOn(window);
    return {ink, symbolColorOn(ink)};
}

QImage TrayStatusItem::draw(const QString& symbol, int side, const Look& look) {
    if (!look.outline) return symbols::image(symbol, side, look.ink);
    // The symbol shrinks by the outline's width on each side, so the
    // outline stays inside the square.
    const int width = std::max(1, qRound(side / 22.0));
    const int inner = side - 2 * width;
    const QImage glyph = symbols::image(symbol, inner, look.ink);
    const QImage ring = symbols::image(symbol, inner, *look.outline);
    if (glyph.isNull()) return {};
    QImage result(side, side, QImage::Format_ARGB32_Premultiplied);
    result.fill(Qt::transparent);
    QPainter painter(&result);
    for (int dy = -width; dy <= width; ++dy)
        for (int dx = -width; dx <= width; ++dx)
            if ((dx || dy) && dx * dx + dy * dy <= 2 * width * width)
                painter.drawImage(QPoint(width + dx, width + dy), ring);
    painter.drawImage(QPoint(width, width), glyph);
    return result;
}

std::optional<QColor> TrayStatusItem::backgroundBehind(const QImage& shown, const QImage& icon) {
    if (shown.isNull() || shown.size() != icon.size()) return std::nullopt;
    const QImage screen = shown.convertToFormat(QImage::Format_RGB32);
    const QImage drawn = icon.convertToFormat(QImage::Format_ARGB32);
    qint64 red = 0, green = 0, blue = 0, clear = 0;
    for (int y = 0; y < screen.height(); ++y)
        for (int x = 0; x < screen.width(); ++x) {
            if (qAlpha(drawn.pixel(x, y)) != 0) continue;
            const QRgb pixel = screen.pixel(x, y);
            red += qRed(pixel);
            green += qGreen(pixel);
            blue += qBlue(pixel);
            ++clear;
        }
    // The symbols leave a good part of their square clear.
    if (clear * 8 < qint64(screen.width()) * screen.height()) return std::nullopt;
    return QColor(int(red / clear), int(green / clear), int(blue / clear));
}

QString TrayStatusItem::themeIconName(const QString& symbol) {
    // The build installs the tray's symbols under the same names.
    return QStringLiteral("stashwell-") + QString(symbol).replace(QLatin1Char('.'), QLatin1Char('-')) +
           QStringLiteral("-symbolic");
}

TrayStatusItem::Look TrayStatusItem::look() const {
    return lookFor(trayForeground(), background_, QGuiApplication::palette().color(QPalette::Window));
}

bool TrayStatusItem::show() {
    // Shown even while no tray exists: at login the panel often starts after
    // us, and Qt docks a shown icon once a tray appears. Where it docks is
    // read when its widget moves there.
    if (!wanted_ && qApp) qApp->installEventFilter(this);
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
    redraw();
    if (!known) return PlatformError{QStringLiteral("unknown symbol ") + symbol};
    // Qt will not show an icon without an image.
    if (wanted_) tray_->show();
    return Result<void>::success();
}

void TrayStatusItem::redraw() {
    if (symbol_.isEmpty()) {
        tray_->setIcon(QIcon());
        return;
    }
    // A host that finds no icon of that name would show none: the name is
    // given only where the theme has it.
    const QString themed = themeIconName(symbol_);
    tray_->setIcon(
        QIcon(new TraySymbolEngine(symbol_, look(), QIcon::hasThemeIcon(themed) ? themed : QString())));
}

bool TrayStatusItem::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if ((type == QEvent::Show || type == QEvent::Move || type == QEvent::Resize) && isDockedIcon(watched))
        settled_->start();
    return false;
}

void TrayStatusItem::readTrayBackground() {
    // A tray that names its foreground has said all there is to know.
    if (symbol_.isEmpty() || trayForeground()) return;
    const QRect where = tray_->geometry();
    QScreen* screen = where.isEmpty() ? nullptr : QGuiApplication::screenAt(where.center());
    if (!screen) return;
    const QRect onScreen = where.translated(-screen->geometry().topLeft());
    const QImage shown =
        screen->grabWindow(0, onScreen.x(), onScreen.y(), onScreen.width(), onScreen.height()).toImage();
    if (shown.isNull()) return;
    // The icon as Qt drew it there, to know which pixels it left clear.
    QImage icon(shown.size(), QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    {
        QPainter painter(&icon);
        tray_->icon().paint(&painter, icon.rect());
    }
    const std::optional<QColor> behind = backgroundBehind(shown, icon);
    if (!behind || behind == background_) return;
    const QColor window = QGuiApplication::palette().color(QPalette::Window);
    const bool changed = lookFor({}, behind, window) != lookFor({}, background_, window);
    background_ = behind;
    if (changed) redraw();
}

void TrayStatusItem::setAccessibleName(const QString& name) { tray_->setToolTip(name); }

void TrayStatusItem::setMenu(QMenu* menu) {
    if (menu_) disconnect(menu_, &QMenu::aboutToShow, this, &TrayStatusItem::readTrayBackground);
    menu_ = menu;
    tray_->setContextMenu(menu);
    // A tray restyled since: the menu opens on a click on the icon.
    if (menu) connect(menu, &QMenu::aboutToShow, this, &TrayStatusItem::readTrayBackground);
}

}  // namespace stashwell
