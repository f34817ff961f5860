#include "platform/linux/JsonScreenshotSettings.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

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

}  // namespace
}  // namespace stashwell
