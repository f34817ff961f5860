#pragma once
// The status item as a system tray icon (StatusNotifierItem or XEmbed,
// whichever the desktop offers through Qt). A left click opens the same
// menu as a right click, as the status item's single click does elsewhere.
//
// The symbol must read on whatever the tray is drawn in. A StatusNotifierItem
// host is given the symbol's name in the icon theme, where the installation
// puts it as a symbolic icon, and colours it as it colours its own. Where
// the symbol is drawn here, it takes the foreground the tray asks for; else
// the shade that reads on the tray's background as read from the screen
// behind the icon; and until that is known, an outline of the opposite
// shade, which reads on dark and light trays alike.
#include "platform/StatusItem.h"

#include <QColor>
#include <QImage>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <optional>

class QSystemTrayIcon;
class QTimer;

namespace stashwell {

class TrayStatusItem final : public QObject, public StatusItem {
    Q_OBJECT

public:
    // How the symbol is drawn: in one ink, with an outline around it when
    // what lies behind is not known.
    struct Look {
        QColor ink;
        std::optional<QColor> outline;
        bool operator==(const Look&) const = default;
    };

    explicit TrayStatusItem(QObject* parent = nullptr);
    ~TrayStatusItem() override;

    // The colour of the symbol on a tray of this background, as the
    // desktop's own tray icons are drawn: dark on a light tray, light on a
    // dark one.
    static QColor symbolColorOn(const QColor& background);
    // The foreground an XEmbed tray asks its icons to take
    // (_NET_SYSTEM_TRAY_COLORS), when the tray there says one.
    static std::optional<QColor> trayForeground();
    // The look for a tray of that foreground or background, either, both or
    // neither known; `window` is the desktop theme's background, the guess
    // the outlined symbol starts from.
    static Look lookFor(const std::optional<QColor>& foreground, const std::optional<QColor>& background,
                        const QColor& window);
    // The symbol in that look, fitted into a square of `side` pixels.
    static QImage draw(const QString& symbol, int side, const Look& look);
    // The tray's colour in a picture of the screen where the icon is, read
    // from the pixels the icon leaves clear (`icon`, drawn at the same
    // size): none when too few are clear to tell.
    static std::optional<QColor> backgroundBehind(const QImage& shown, const QImage& icon);
    // The name the symbol is installed under in the icon theme
    // ("stashwell-list-clipboard-symbolic").
    static QString themeIconName(const QString& symbol);

    // The look the symbol is drawn in now.
    Look look() const;

    bool show() override;
    bool isVisible() const override;
    Result<void> setSymbol(const QString& symbol) override;
    QString symbol() const override { return symbol_; }
    void setAccessibleName(const QString& name) override;
    void setMenu(QMenu* menu) override;
    QMenu* menu() const override { return menu_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void redraw();
    void readTrayBackground();

    QSystemTrayIcon* tray_;
    QTimer* settled_;
    QPointer<QMenu> menu_;
    QString symbol_;
    std::optional<QColor> background_;
    bool wanted_ = false;  // show() was asked for
};

}  // namespace stashwell
