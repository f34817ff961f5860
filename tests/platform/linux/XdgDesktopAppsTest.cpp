#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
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

// Shown in the file manager where none answers on D-Bus: xdg-open opens the
// folder. Without xdg-open that fails at once; an xdg-open that finds
// nothing to open folders with (it exits 3) is told later.
TEST(XdgDesktopAppsTest, AFolderNothingCouldShowIsToldAtOnceOrLater) {
    QTemporaryDir bin;
    const QString folder = bin.filePath(QStringLiteral("shown"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QByteArray path = qgetenv("PATH");
    const auto restorePath = qScopeGuard([&] { qputenv("PATH", path); });
    qputenv("PATH", QFile::encodeName(bin.path()));
    const struct {
        const char* name;
        const char* script;  // xdg-open's body; none: no xdg-open
        bool startsFine;
    } cases[] = {
        {"no xdg-open", nullptr, false},
        {"nothing opens folders", "exit 3\n", true},
    };
    XdgDesktopApps apps;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(bin.filePath(QStringLiteral("xdg-open")));
        if (c.script) {
            QFile script(bin.filePath(QStringLiteral("xdg-open")));
            ASSERT_TRUE(script.open(QIODevice::WriteOnly));
            script.write(QByteArray("#!/bin/sh\n") + c.script);
            script.close();
            ASSERT_TRUE(script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                              QFileDevice::ExeOwner));
        }
        QObject context;
        std::optional<stashwell::PlatformError> notShown;
        const stashwell::Result<void> shown = apps.showInFileManager(
            folder, &context, [&](stashwell::PlatformError why) { notShown = std::move(why); });
        EXPECT_EQ(shown.ok(), c.startsFine);
        if (!c.startsFine) {
            EXPECT_TRUE(shown.error().reason.contains(QStringLiteral("xdg-open")))
                << shown.error().reason.toStdString();
            continue;
        }
        // The handler's end reaches us through the event loop.
        ASSERT_TRUE(QTest::qWaitFor([&] { return notShown.has_value(); }, testsupport::promptDeadlineMs));
        EXPECT_EQ(notShown->code, 3);
    }
}

}  // namespace
