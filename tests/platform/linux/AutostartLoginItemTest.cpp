/*
 * Drives the login item through the desktop entry it keeps in the autostart folder: how the entry
 * is written and removed, who may open it, what a full disk leaves behind and how its Exec line is
 * built. The entry on disk carries the state from one object to the next, so tests play a later
 * start by making a second AutostartLoginItem on the same folder, often with another program path.
 * followProgram() then brings the entry up to date, but neither creates a missing one nor touches
 * one the user has edited.
 */
#include "platform/linux/AutostartLoginItem.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "support/FileModes.h"
#include "support/qt/SmallTmpfs.h"

namespace stashwell {
namespace {

TEST(AutostartLoginItemTest, EnablingWritesAnEntryThatStartsUsAsALoginItem) {
    QTemporaryDir home;
    // Neither config nor autostart exists yet, so enabling has to make both levels.
    const QString folder = home.filePath("config/autostart");
    AutostartLoginItem item(folder, "/usr/bin/stashwell", {"/usr/bin/stashwell"});
    EXPECT_FALSE(item.isEnabled());

    ASSERT_TRUE(item.setEnabled(true));
    EXPECT_TRUE(item.isEnabled());
    EXPECT_EQ(item.entryPath(), folder + "/stashwell.desktop");
    QFile entry(item.entryPath());
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    const QString contents = QString::fromUtf8(entry.readAll());
    EXPECT_TRUE(contents.startsWith("[Desktop Entry]\n"));
    EXPECT_TRUE(contents.contains("\nType=Application\n"));
    // The line breaks on both sides pin the whole line: an extra argument or a quoted path would
    // not match.
    EXPECT_TRUE(contents.contains("\nExec=/usr/bin/stashwell --login-item\n"));

    ASSERT_TRUE(item.setEnabled(false));
    EXPECT_FALSE(item.isEnabled());
    EXPECT_TRUE(item.setEnabled(false)) << "disabling twice is fine";
}

// The session runs the entry's Exec line at every login: under a permissive
// umask neither the folder we make nor the entry may be open to other users.
// A folder that was there keeps its mode.
TEST(AutostartLoginItemTest, TheEntryAndTheFolderWeMakeAreTheUsersAloneWhateverTheUmask) {
    // With no bits masked, a folder made with the usual 0777 or a file with 0666 would stay open
    // to everyone, so the 0700 and 0600 below can only come from modes set on purpose.
    const testsupport::ScopedUmask umask(0);
    QTemporaryDir home;
    const QString config = home.filePath("config");
    const QString folder = config + "/autostart";
    AutostartLoginItem item(folder, "/usr/bin/stashwell", {});
    ASSERT_TRUE(item.setEnabled(true));
    EXPECT_EQ(testsupport::modeOf(config), 0700u);
    EXPECT_EQ(testsupport::modeOf(folder), 0700u);
    EXPECT_EQ(testsupport::modeOf(item.entryPath()), 0600u);

    // An entry of ours that an older version left open is closed at the
    // next start, whether or not the program moved.
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
    // The first path is the one the entry already names, so its text needs no change and still its
    // mode must be closed; the second makes followProgram() write a new Exec line.
    for (const QString& program : {QString("/usr/bin/stashwell"), QString("/opt/stashwell/stashwell")}) {
        ASSERT_EQ(::chmod(QFile::encodeName(item.entryPath()).constData(), 0666), 0);
        AutostartLoginItem started(folder, program, {});
        ASSERT_TRUE(started.followProgram());
        EXPECT_EQ(testsupport::modeOf(item.entryPath()), 0600u) << program.toStdString();
    }
    EXPECT_EQ(testsupport::modeOf(folder), 0755u) << "a folder that was there is the user's";
}

TEST(AutostartLoginItemTest, EnablingFailsWhereTheFolderCannotBeMade) {
    QTemporaryDir home;
    // A regular file takes the folder's name. This makes the call fail for root as well, whom
    // permission bits would not stop.
    QFile blocker(home.filePath("autostart"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    AutostartLoginItem item(home.filePath("autostart"), "/usr/bin/stashwell", {});
    EXPECT_FALSE(item.setEnabled(true));
    EXPECT_FALSE(item.isEnabled());
}

// On a full disk the entry is not changed, the change says why, and the
// entry that was there stays whole.
TEST(AutostartLoginItemTest, AFullDiskFailsAndKeepsTheEntry) {
    testsupport::SmallTmpfs disk;
    ASSERT_SMALL_TMPFS(disk);
    const QString folder = disk.filePath("autostart");
    AutostartLoginItem before(folder, "/opt/old/stashwell", {});
    ASSERT_TRUE(before.setEnabled(true));
    QFile entry(before.entryPath());
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    const QByteArray written = entry.readAll();
    // Closed here so that the same QFile can be opened again for the second reading, after the
    // failed writes.
    entry.close();
    ASSERT_TRUE(disk.fill());

    // Another program path than the entry's, so that followProgram() has something to write and
    // meets the full disk.
    AutostartLoginItem moved(folder, "/usr/bin/stashwell", {});
    const Result<void> followed = moved.followProgram();
    ASSERT_FALSE(followed) << "an entry that never reached the disk reported written";
    EXPECT_EQ(followed.error().reason, "write: No space left on device");
    EXPECT_FALSE(moved.setEnabled(true));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    EXPECT_EQ(entry.readAll(), written);
    // Hidden files are listed too, so a temporary file left behind by the failed writes would show
    // up even under a dotted name.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList({"stashwell.desktop"}));
}

TEST(AutostartLoginItemTest, OnlyTheLoginArgumentAfterTheProgramMarksALoginStart) {
    // The first element is the program's name and never counts, even when it reads --login-item.
    // After it the argument may stand at any place but must match exactly, so --login-item=1 does
    // not count.
    const struct {
        QStringList arguments;
        bool expected;
    } cases[] = {
        {{"stashwell", "--login-item"}, true},
        {{"stashwell", "stashwell://open", "--login-item"}, true},
        {{"stashwell"}, false},
        {{"--login-item"}, false},  // the program's own name
        {{"stashwell", "--login-item=1"}, false},
        {{}, false},
    };
    for (const auto& c : cases) {
        AutostartLoginItem item("/nonexistent", "/usr/bin/stashwell", c.arguments);
        EXPECT_EQ(item.launchedAsLoginItem(), c.expected) << c.arguments.join(' ').toStdString();
    }
}

TEST(AutostartLoginItemTest, ExecLinesQuoteAndEscapeThePath) {
    // A path goes through two layers of escaping. Inside quotes a $, a double quote or a backslash
    // gets a backslash, and the desktop entry's string rules then double each backslash: $HOME
    // becomes \\$HOME in the file, and one backslash in a path becomes four. A percent sign is
    // doubled since it starts a field code in Exec, and this alone needs no quotes. A path with a
    // line break has no Exec line at all.
    const struct {
        QString executable;
        std::optional<QString> expected;
    } cases[] = {
        {"/usr/bin/stashwell", "/usr/bin/stashwell --login-item"},
        {"/opt/My Apps/stashwell", "\"/opt/My Apps/stashwell\" --login-item"},
        {"/opt/100%/stashwell", "/opt/100%%/stashwell --login-item"},
        {"/opt/$HOME/a\"b", "\"/opt/\\\\$HOME/a\\\\\"b\" --login-item"},
        {"/opt/back\\slash", "\"/opt/back\\\\\\\\slash\" --login-item"},
        {"/opt/line\nbreak", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AutostartLoginItem::execLine(c.executable), c.expected) << c.executable.toStdString();
    }
}

// A file that cannot be opened reads as empty, so a check for a line in it fails instead of
// stopping the test.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(AutostartLoginItemTest, AnEntryOfOursFollowsTheProgramThatRunsNow) {
    QTemporaryDir home;
    const QString folder = home.filePath("autostart");
    AutostartLoginItem fromBuild(folder, "/home/me/src/stashwell/build/Stashwell/stashwell", {});
    ASSERT_TRUE(fromBuild.setEnabled(true));

    AutostartLoginItem installed(folder, "/home/me/.local/bin/stashwell", {});
    ASSERT_TRUE(installed.followProgram());
    EXPECT_TRUE(
        readAll(installed.entryPath()).contains("\nExec=/home/me/.local/bin/stashwell --login-item\n"));

    // No entry exists in this folder. Following succeeds with nothing to do, and the next check
    // makes sure that it wrote none.
    AutostartLoginItem disabled(home.filePath("elsewhere"), "/usr/bin/stashwell", {});
    ASSERT_TRUE(disabled.followProgram());
    EXPECT_FALSE(disabled.isEnabled()) << "following never enables the login item";
}

TEST(AutostartLoginItemTest, AnEntryTheUserChangedStaysByteForByte) {
    QTemporaryDir home;
    const QString folder = home.filePath("autostart");
    AutostartLoginItem item(folder, "/usr/bin/stashwell", {});
    ASSERT_TRUE(item.setEnabled(true));
    QByteArray edited = readAll(item.entryPath());
    // The Exec line no longer reads as the program writes it, which marks the entry as the user's.
    // The old program path stays in it although another one runs now.
    edited.replace("--login-item", "--login-item --verbose");
    edited.append("X-KDE-autostart-after=panel\n");
    {
        // WriteOnly truncates the file, so the edited text replaces the entry instead of following
        // it.
        QFile file(item.entryPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(edited), edited.size());
    }
    AutostartLoginItem moved(folder, "/usr/local/bin/stashwell", {});
    ASSERT_TRUE(moved.followProgram());
    EXPECT_EQ(readAll(item.entryPath()), edited);
}

}  // namespace
}  // namespace stashwell
