#include "platform/linux/TrayStatusItem.h"

#include <gtest/gtest.h>
#include <QMenu>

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

}  // namespace
}  // namespace stashwell
