/*
 * Checks which folders are refused as the screenshot folder, using real directories and a symbolic
 * link under a temporary home. Only the presence of a refusal is compared, not its text.
 */
#include "services/ScreenshotFolderRule.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QTemporaryDir>

namespace stashwell {
namespace {

TEST(ScreenshotFolderRuleTest, TheRootTheHomeFolderAndStashwellsOwnDataAreRefused) {
    QTemporaryDir root;
    const QString home = root.filePath("home");
    const QString data = home + "/.local/share/Stashwell";
    ASSERT_TRUE(QDir().mkpath(data + "/Images") && QDir().mkpath(home + "/Pictures/Screenshots"));
    // Comparing path text alone would miss this one.
    ASSERT_TRUE(QFile::link(home, root.filePath("link-to-home")));
    // Paths are resolved first: "/usr/.." is the root. "Stashwell-other" merely begins like the
    // data folder, so it is allowed, as is a folder not yet made.
    const struct {
        QString folder;
        bool refused;
    } cases[] = {
        {"/", true},
        {"/usr/..", true},
        {home, true},
        {home + "/", true},
        {home + "/Pictures/..", true},
        {root.filePath("link-to-home"), true},
        {data, true},
        {data + "/Images", true},
        {home + "/Pictures/Screenshots", false},
        {home + "/.local/share/Stashwell-other", false},
        {home + "/not-yet-made", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder.toStdString());
        EXPECT_EQ(screenshotFolderRefusal(c.folder, home, data).has_value(), c.refused);
    }
}

}  // namespace
}  // namespace stashwell
