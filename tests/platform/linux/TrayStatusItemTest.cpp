#include "platform/linux/TrayStatusItem.h"

#include <gtest/gtest.h>
#include <QGuiApplication>
#include <QMenu>
#include <QPalette>

#include <cmath>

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

// WCAG's contrast ratio of two colours.
double contrast(const QColor& a, const QColor& b) {
    const auto luminance = [](const QColor& c) {
        const auto channel = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The symbol reads on the tray it sits on, light or dark, as the desktop's
// own tray icons do.
TEST(TrayStatusItemTest, TheSymbolReadsOnLightAndDarkTrays) {
    for (const char* tray :
         {"#dcdad5", "#ffffff", "#efefef", "#c0c0c0", "#2e3436", "#000000", "#303030", "#3c3c3c"}) {
        const QColor background(tray);
        EXPECT_GE(contrast(TrayStatusItem::symbolColorOn(background), background), 4.5) << tray;
    }
    // Without a tray that names its colours, the desktop theme's background decides.
    if (!TrayStatusItem::trayForeground()) {
        EXPECT_GE(contrast(TrayStatusItem::symbolColor(), QGuiApplication::palette().color(QPalette::Window)),
                  4.5);
    }
}

}  // namespace
}  // namespace stashwell
