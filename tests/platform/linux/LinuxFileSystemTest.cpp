#include "platform/linux/LinuxFileSystem.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

#include "support/qt/TestDeadline.h"

namespace stashwell {
namespace {

class LinuxFileSystemTest : public ::testing::Test {
protected:
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    void write(const char* name, const QByteArray& content) {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    QTemporaryDir dir;
    LinuxFileSystem linuxFs;
    FileSystem& fs = linuxFs;
};

TEST_F(LinuxFileSystemTest, ReadsOnlyRegularFilesWithinTheLimit) {
    write("a.png", "12345");
    QFile::link(path("a.png"), path("link.png"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe.png")).constData(), 0600), 0);
    QDir(dir.path()).mkdir(QStringLiteral("folder.png"));

    EXPECT_EQ(fs.readRegularFile(path("a.png"), 5).value(), QByteArray("12345"));
    EXPECT_FALSE(fs.readRegularFile(path("a.png"), 4).ok());
    EXPECT_FALSE(fs.readRegularFile(path("link.png"), 100).ok());
    EXPECT_FALSE(fs.readRegularFile(path("pipe.png"), 100).ok());
    EXPECT_FALSE(fs.readRegularFile(path("folder.png"), 100).ok());
    EXPECT_FALSE(fs.readRegularFile(path("missing.png"), 100).ok());
}

TEST_F(LinuxFileSystemTest, FactsTellKindSizeAndCreation) {
    write("a.png", "12345");
    QFile::link(path("a.png"), path("link.png"));
    const auto file = fs.facts(path("a.png"));
    ASSERT_TRUE(file.ok());
    EXPECT_TRUE(file->isRegular);
    EXPECT_EQ(file->size, 5);
    ASSERT_TRUE(file->created.has_value());
    EXPECT_LT(std::abs(file->created->secsTo(QDateTime::currentDateTime())), 60);
    const auto link = fs.facts(path("link.png"));
    ASSERT_TRUE(link.ok());
    EXPECT_TRUE(link->isSymlink);
    EXPECT_FALSE(link->isRegular);
    EXPECT_FALSE(fs.facts(path("missing.png")).ok());
    const auto names = fs.list(dir.path());
    ASSERT_TRUE(names.ok());
    EXPECT_EQ(names->size(), 2);
    const auto missing = fs.list(path("missing"));
    ASSERT_FALSE(missing.ok());
    EXPECT_FALSE(missing.error().reason.isEmpty());
}

TEST_F(LinuxFileSystemTest, WatchReportsNewFiles) {
    int changes = 0;
    auto watch = fs.watch(dir.path(), [&] { ++changes; });
    ASSERT_TRUE(watch.ok());
    ASSERT_NE(*watch, nullptr);
    write("new.png", "x");
    EXPECT_TRUE(QTest::qWaitFor([&] { return changes > 0; }, testsupport::promptDeadlineMs));
    const auto missing = fs.watch(path("missing"), [] {});
    ASSERT_FALSE(missing.ok());
    EXPECT_NE(missing.error().code, 0);
    EXPECT_FALSE(isOutOfWatches(missing.error()));
}

TEST_F(LinuxFileSystemTest, AWatchEndsWhenItsFolderIsRemovedOrMoved) {
    for (const bool moved : {false, true}) {
        QTemporaryDir parent;
        const QString folder = parent.filePath("Downloads");
        ASSERT_TRUE(QDir().mkdir(folder));
        int changes = 0;
        auto watch = fs.watch(folder, [&] { ++changes; });
        ASSERT_TRUE(watch.ok());
        EXPECT_TRUE((*watch)->isWatching());
        if (moved)
            ASSERT_TRUE(QDir().rename(folder, parent.filePath("Elsewhere")));
        else
            ASSERT_TRUE(QDir().rmdir(folder));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !(*watch)->isWatching(); }, testsupport::promptDeadlineMs))
            << (moved ? "moved" : "removed");
        EXPECT_GT(changes, 0);
    }
}

}  // namespace
}  // namespace stashwell
