#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "platform/linux/XdgDesktopApps.h"
#include "support/qt/TestDeadline.h"

using stashwell::XdgDesktopApps;

namespace {

TEST(XdgDesktopAppsTest, StartsProgramsWithArgumentsAsTheyAreWithoutAShell) {
    XdgDesktopApps apps;
    const std::optional<QString> touch =
        apps.findProgram({QStringLiteral("no-such-program-here"), QStringLiteral("touch")});
    ASSERT_TRUE(touch);
    QTemporaryDir dir;
    const QString spaced = dir.filePath(QStringLiteral("a b"));
    const QString substitution = dir.filePath(QStringLiteral("$(id);x"));
    ASSERT_TRUE(apps.startDetached(*touch, {QStringLiteral("--"), spaced, substitution}).ok());
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(spaced) && QFileInfo::exists(substitution); },
                                testsupport::promptDeadlineMs));
    EXPECT_FALSE(apps.startDetached(dir.filePath(QStringLiteral("missing")), {}).ok());
    EXPECT_FALSE(apps.findProgram({QStringLiteral("no-such-program-here")}));
}

TEST(XdgDesktopAppsTest, SchemesOfTheWrongShapeHaveNoHandler) {
    XdgDesktopApps apps;
    for (const char* scheme : {"", "zoom mtg", "-x", "a/b", "x;y"})
        EXPECT_FALSE(apps.hasSchemeHandler(QString::fromUtf8(scheme))) << scheme;
}

}  // namespace
