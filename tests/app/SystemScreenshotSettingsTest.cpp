#include <gtest/gtest.h>

#include <QDir>
#include <QStandardPaths>

#include "app/SystemScreenshotSettings.h"
#include "platform/fake/FakeScreenshotSettings.h"

using namespace stashwell;

TEST(SystemScreenshotSettingsTest, LocationExpandsTheHomeFolderAndFallsBack) {
    const QString fallback =
        QStandardPaths::writableLocation(QStandardPaths::PicturesLocation) + "/Screenshots";
    struct Case {
        QVariant stored;
        QString expected;
    };
    const Case cases[] = {
        {QString("~/Pictures/Shots"), QDir::homePath() + "/Pictures/Shots"},
        {QString("/srv/shots"), "/srv/shots"},
        {qint64(5), fallback},
        {QString(""), fallback},
        {QVariant(), fallback},
    };
    for (const Case& c : cases) {
        FakeScreenshotSettings settings;
        settings.setValue("location", c.stored);
        EXPECT_EQ(systemScreenshotLocation(settings), c.expected);
    }
}

TEST(SystemScreenshotSettingsTest, ThumbnailNeedsARealBoolean) {
    FakeScreenshotSettings settings;
    EXPECT_TRUE(systemScreenshotThumbnailEnabled(settings));
    settings.setValue("show-thumbnail", QString("0"));
    EXPECT_TRUE(systemScreenshotThumbnailEnabled(settings));
    settings.setValue("show-thumbnail", false);
    EXPECT_FALSE(systemScreenshotThumbnailEnabled(settings));
}
