#include "platform/linux/TrayStatusItem.h"

#include <QMenu>
#include <gtest/gtest.h>

namespace stashwell {
namespace {

TEST(TrayStatusItemTest, KnownSymbolsHaveIconsAndUnknownOnesLeaveNone) {
    TrayStatusItem item;
    EXPECT_TRUE(item.setSymbol("list.clipboard"));
    EXPECT_EQ(item.symbol(), "list.clipboard");
    EXPECT_TRUE(item.setSymbol("pause.circle"));
    for (const QString& unknown : {"star.fill", "", "../symbols/list.clipboard", "list.clipboard/"}) {
        EXPECT_FALSE(item.setSymbol(unknown)) << unknown.toStdString();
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

}  // namespace
}  // namespace stashwell
