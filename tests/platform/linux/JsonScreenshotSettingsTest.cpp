#include "platform/linux/JsonScreenshotSettings.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "support/qt/SmallTmpfs.h"

namespace stashwell {
namespace {

void writeFile(const QString& path, const QByteArray& contents) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(contents);
}

TEST(JsonScreenshotSettingsTest, ValuesKeepTheirStoredType) {
    QTemporaryDir dir;
    const QString path = dir.filePath("screencapture.json");
    writeFile(path, R"({"location": "~/Pictures/Shots", "show-thumbnail": "0", "other": 3})");
    JsonScreenshotSettings settings(path);
    EXPECT_EQ(settings.value("location").typeId(), QMetaType::QString);
    EXPECT_EQ(settings.value("location").toString(), "~/Pictures/Shots");
    EXPECT_EQ(settings.value("show-thumbnail").typeId(), QMetaType::QString);
    EXPECT_FALSE(settings.value("missing").isValid());

    writeFile(path, R"({"location": 5, "show-thumbnail": false})");
    EXPECT_NE(settings.value("location").typeId(), QMetaType::QString) << "reads see the file as it is now";
    EXPECT_EQ(settings.value("show-thumbnail").typeId(), QMetaType::Bool);
    EXPECT_FALSE(settings.value("show-thumbnail").toBool());
}

TEST(JsonScreenshotSettingsTest, ChangesShowAtOnceAndReachTheFileOnSynchronize) {
    QTemporaryDir dir;
    const QString path = dir.filePath("config/Stashwell/screencapture.json");
    JsonScreenshotSettings settings(path);
    settings.setValue(ScreenshotSettingsKey::showThumbnail, false);
    EXPECT_EQ(settings.value(ScreenshotSettingsKey::showThumbnail), QVariant(false));
    EXPECT_FALSE(QFile::exists(path));

    ASSERT_TRUE(settings.synchronize());
    EXPECT_EQ(QFile::permissions(path) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);
    JsonScreenshotSettings reader(path);
    EXPECT_EQ(reader.value(ScreenshotSettingsKey::showThumbnail), QVariant(false));

    settings.setValue(ScreenshotSettingsKey::showThumbnail, QVariant());
    ASSERT_TRUE(settings.synchronize());
    EXPECT_FALSE(reader.value(ScreenshotSettingsKey::showThumbnail).isValid());
}

TEST(JsonScreenshotSettingsTest, AnUnreadableFileReadsAsEmptyAndIsReplacedOnWrite) {
    QTemporaryDir dir;
    const QString path = dir.filePath("screencapture.json");
    for (const QByteArray& contents : {QByteArray("not json"), QByteArray("[1,2]"), QByteArray("")}) {
        writeFile(path, contents);
        JsonScreenshotSettings settings(path);
        EXPECT_FALSE(settings.value("location").isValid());
        settings.setValue("location", "/tmp/shots");
        ASSERT_TRUE(settings.synchronize());
        EXPECT_EQ(JsonScreenshotSettings(path).value("location").toString(), "/tmp/shots");
    }
}

// On a full disk the settings are not saved, synchronize says why, the old
// file stays whole, and the changes wait for the next try.
TEST(JsonScreenshotSettingsTest, AFullDiskFailsAndLeavesTheFileWhole) {
    testsupport::SmallTmpfs disk;
    ASSERT_SMALL_TMPFS(disk);
    const QString path = disk.filePath("screencapture.json");
    JsonScreenshotSettings settings(path);
    settings.setValue("location", "/tmp/shots");
    ASSERT_TRUE(settings.synchronize());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray saved = file.readAll();
    file.close();
    ASSERT_TRUE(disk.fill());

    settings.setValue(ScreenshotSettingsKey::showThumbnail, false);
    const Result<void> synchronized = settings.synchronize();
    ASSERT_FALSE(synchronized) << "a write that never reached the disk reported saved";
    EXPECT_EQ(synchronized.error().reason, "write: No space left on device");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), saved);
    EXPECT_EQ(JsonScreenshotSettings(path).value(ScreenshotSettingsKey::showThumbnail), QVariant());
    EXPECT_EQ(settings.value(ScreenshotSettingsKey::showThumbnail), QVariant(false)) << "still pending";
    EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList({"filler", "screencapture.json"}));
}

}  // namespace
}  // namespace stashwell
