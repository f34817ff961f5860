#include <QPixmap>

#include <gtest/gtest.h>

#include "palette/AppIcons.h"
#include "platform/fake/FakeWorkspace.h"

using namespace stashwell;

namespace {

QIcon squareIcon() {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::red);
    return QIcon(pixmap);
}

}  // namespace

TEST(AppIconsTest, FoundIconsAreKeptMissingApplicationsAreAskedAgain) {
    FakeWorkspace workspace;
    AppIcons icons;
    EXPECT_EQ(icons.forBundleID(QStringLiteral("org.gnome.gedit")), std::nullopt) << "no workspace yet";
    icons.setWorkspace(&workspace);
    EXPECT_EQ(icons.forBundleID(std::nullopt), std::nullopt);
    EXPECT_EQ(workspace.iconLookups, 0);

    EXPECT_EQ(icons.forBundleID(QStringLiteral("org.gnome.gedit")), std::nullopt);
    workspace.icons.insert(QStringLiteral("org.gnome.gedit"), squareIcon());
    const auto icon = icons.forBundleID(QStringLiteral("org.gnome.gedit"));
    ASSERT_TRUE(icon) << "a miss was not remembered: the application is found once installed";
    EXPECT_EQ(icon->deviceIndependentSize().toSize(), QSize(AppIcons::side, AppIcons::side));
    EXPECT_EQ(workspace.iconLookups, 2);
    workspace.icons.clear();
    EXPECT_TRUE(icons.forBundleID(QStringLiteral("org.gnome.gedit"))) << "found icons stay for the process";
    EXPECT_EQ(workspace.iconLookups, 2);
}

TEST(AppIconsTest, NamesAreLookedUpOnceFoundOrNot) {
    FakeWorkspace workspace;
    workspace.iconsByName.insert(QStringLiteral("Text Editor"), squareIcon());
    AppIcons icons;
    icons.setWorkspace(&workspace);
    EXPECT_TRUE(icons.forAppName(QStringLiteral("Text Editor")));
    EXPECT_TRUE(icons.forAppName(QStringLiteral("Text Editor")));
    EXPECT_EQ(icons.forAppName(QStringLiteral("Nothing Like It")), std::nullopt);
    workspace.iconsByName.insert(QStringLiteral("Nothing Like It"), squareIcon());
    EXPECT_EQ(icons.forAppName(QStringLiteral("Nothing Like It")), std::nullopt) << "the miss is remembered";
    EXPECT_EQ(workspace.nameIconLookups, 2);

    // Another workspace starts afresh.
    icons.setWorkspace(&workspace);
    EXPECT_TRUE(icons.forAppName(QStringLiteral("Nothing Like It")));
}
