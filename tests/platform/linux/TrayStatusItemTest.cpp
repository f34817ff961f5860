#include "platform/linux/TrayStatusItem.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QPainter>
#include <QPalette>
#include <QSystemTrayIcon>
#include <QTemporaryDir>

#include "support/qt/ContrastRatio.h"

namespace stashwell {
namespace {

TEST(TrayStatusItemTest, KnownSymbolsHaveIconsAndUnknownOnesLeaveNone) {
    TrayStatusItem item;
    EXPECT_TRUE(item.setSymbol("list.clipboard"));
    EXPECT_EQ(item.symbol(), "list.clipboard");
    EXPECT_TRUE(item.setSymbol("pause.circle"));
    for (const char* unknown : {"no.such.symbol", "", "../symbols/list.clipboard", "list.clipboard/"}) {
        EXPECT_FALSE(item.setSymbol(unknown)) << unknown;
        EXPECT_EQ(item.symbol(), "");
    }
}

TEST(TrayStatusItemTest, WithoutATrayTheItemIsNotShownButKeepsItsMenu) {
    TrayStatusItem item;
    QMenu menu;
    item.setMenu(&menu);
    EXPECT_EQ(item.menu(), &menu);
    EXPECT_FALSE(item.show());  // the offscreen platform has no tray
    EXPECT_FALSE(item.isVisible());
}

using testsupport::contrastRatio;
using testsupport::pixelsStandingOut;

// The symbol reads on the tray it sits on, light or dark, as the desktop's
// own tray icons do.
TEST(TrayStatusItemTest, TheSymbolReadsOnLightAndDarkTrays) {
    for (const char* tray :
         {"#dcdad5", "#ffffff", "#efefef", "#c0c0c0", "#2e3436", "#000000", "#303030", "#3c3c3c"}) {
        const QColor background(tray);
        EXPECT_GE(contrastRatio(TrayStatusItem::symbolColorOn(background), background), 4.5) << tray;
    }
}

// The symbol drawn in `look` over a tray of `background`.
QImage onTray(const QString& symbol, const TrayStatusItem::Look& look, const QColor& background) {
    QImage tray(24, 24, QImage::Format_RGB32);
    tray.fill(background);
    QPainter painter(&tray);
    painter.drawImage(0, 0, TrayStatusItem::draw(symbol, 24, look));
    return tray;
}

// What the tray tells, or what the screen shows behind the icon, decides
// the ink; with neither, the symbol is outlined in the opposite shade.
TEST(TrayStatusItemTest, TheLookFollowsWhatIsKnownOfTheTray) {
    const QColor lightWindow(0xef, 0xef, 0xef), darkWindow(0x2d, 0x33, 0x35);
    const QColor asked(0x20, 0x30, 0x40);
    EXPECT_EQ(TrayStatusItem::lookFor(asked, darkWindow, lightWindow), (TrayStatusItem::Look{asked, {}}));
    EXPECT_EQ(TrayStatusItem::lookFor({}, darkWindow, lightWindow),
              (TrayStatusItem::Look{TrayStatusItem::symbolColorOn(darkWindow), {}}));
    for (const QColor& window : {lightWindow, darkWindow}) {
        const TrayStatusItem::Look unknown = TrayStatusItem::lookFor({}, {}, window);
        EXPECT_EQ(unknown.ink, TrayStatusItem::symbolColorOn(window));
        ASSERT_TRUE(unknown.outline);
        EXPECT_GE(contrastRatio(unknown.ink, *unknown.outline), 4.5);
    }
}

// A tray that publishes nothing and whose background is not known yet, such
// as a StatusNotifierItem host shown the picture: the outlined symbol reads
// on the dark trays most desktops have and on light ones, whatever the
// application's own appearance.
TEST(TrayStatusItemTest, TheOutlinedSymbolReadsOnDarkAndLightTraysAlike) {
    for (const char* window : {"#efefef", "#2d3335"}) {
        const TrayStatusItem::Look look = TrayStatusItem::lookFor({}, {}, QColor(window));
        for (const char* tray : {"#2d3335", "#000000", "#3c3c3c", "#f6f5f4", "#ffffff", "#dcdad5"}) {
            for (const char* symbol : {"list.clipboard", "pause.circle"}) {
                SCOPED_TRACE(std::string(symbol) + " on " + tray + ", the application's window " + window);
                const QColor background(tray);
                // As much of it stands out as of the symbol drawn in the ink
                // made for that tray.
                const int plain = pixelsStandingOut(
                    onTray(symbol, {TrayStatusItem::symbolColorOn(background), {}}, background), background);
                ASSERT_GT(plain, 20);
                EXPECT_GE(pixelsStandingOut(onTray(symbol, look, background), background), plain * 3 / 4);
            }
        }
    }
}

TEST(TrayStatusItemTest, TheTrayIsReadFromThePixelsTheIconLeavesClear) {
    const QImage icon = TrayStatusItem::draw("list.clipboard", 24, {QColor(0xdf, 0xe1, 0xe5), {}});
    QImage shown = onTray("list.clipboard", {QColor(0xdf, 0xe1, 0xe5), {}}, QColor(0x2d, 0x33, 0x35));
    const std::optional<QColor> behind = TrayStatusItem::backgroundBehind(shown, icon);
    ASSERT_TRUE(behind);
    EXPECT_EQ(*behind, QColor(0x2d, 0x33, 0x35));
    // An icon that covers its whole square tells nothing of the tray.
    QImage full(24, 24, QImage::Format_ARGB32);
    full.fill(Qt::black);
    EXPECT_FALSE(TrayStatusItem::backgroundBehind(shown, full));
    EXPECT_FALSE(TrayStatusItem::backgroundBehind(shown, icon.scaled(12, 12)));
}

// A StatusNotifierItem host is given the symbol's name where the icon
// theme holds it, and colours it as it colours its own.
TEST(TrayStatusItemTest, TheIconIsNamedForTheThemeWhereTheThemeHoldsIt) {
    TrayStatusItem item;
    auto* tray = item.findChild<QSystemTrayIcon*>();
    ASSERT_TRUE(tray);
    const QStringList searched = QIcon::themeSearchPaths();
    const QString themeName = QIcon::themeName();
    QTemporaryDir icons;
    ASSERT_TRUE(icons.isValid());
    QIcon::setThemeSearchPaths({icons.path()});
    QIcon::setThemeName(QStringLiteral("hicolor"));
    ASSERT_TRUE(item.setSymbol("list.clipboard"));
    EXPECT_EQ(tray->icon().name(), "");

    QDir(icons.path()).mkpath(QStringLiteral("hicolor/scalable/status"));
    QFile index(icons.filePath(QStringLiteral("hicolor/index.theme")));
    ASSERT_TRUE(index.open(QIODevice::WriteOnly));
    index.write(
        "[Icon Theme]\nName=Hicolor\nDirectories=scalable/status\n\n"
        "[scalable/status]\nSize=16\nMinSize=8\nMaxSize=512\nType=Scalable\nContext=Status\n");
    index.close();
    for (const char* symbol : {"list.clipboard", "pause.circle"}) {
        QFile svg(icons.filePath(QStringLiteral("hicolor/scalable/status/") +
                                 TrayStatusItem::themeIconName(symbol) + QStringLiteral(".svg")));
        ASSERT_TRUE(svg.open(QIODevice::WriteOnly));
        svg.write("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\"/>");
    }
    QIcon::setThemeSearchPaths({icons.path()});  // looked through again
    for (const char* symbol : {"list.clipboard", "pause.circle"}) {
        ASSERT_TRUE(item.setSymbol(symbol));
        EXPECT_EQ(tray->icon().name(), TrayStatusItem::themeIconName(symbol));
        // Trays that take pictures get the symbol drawn here.
        EXPECT_FALSE(tray->icon().pixmap(22, 22).isNull());
    }
    EXPECT_EQ(TrayStatusItem::themeIconName("pause.circle"), "stashwell-pause-circle-symbolic");
    QIcon::setThemeSearchPaths(searched);
    QIcon::setThemeName(themeName);
}

}  // namespace
}  // namespace stashwell
