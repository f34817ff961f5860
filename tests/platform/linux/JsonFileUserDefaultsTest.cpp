#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "platform/linux/JsonFileUserDefaults.h"

using stashwell::JsonFileUserDefaults;

namespace {

void writeText(const QString& path, const QByteArray& text) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

}  // namespace

TEST(JsonFileUserDefaultsTest, ValuesKeepTheirTypesAcrossARestart) {
    QTemporaryDir tmp;
    const QString path = tmp.path() + "/config/Stashwell/preferences.json";
    {
        JsonFileUserDefaults d(path);
        d.setValue("flag", true);
        d.setValue("count", qint64(5000));
        d.setValue("ratio", 0.25);
        d.setValue("name", QString("7"));
        d.setValue("list", QStringList{"a", "b"});
        d.setValue("map", QVariantMap{{"k", qint64(1)}});
    }
    JsonFileUserDefaults d(path);
    EXPECT_EQ(d.value("flag").typeId(), QMetaType::Bool);
    EXPECT_EQ(d.value("count").typeId(), QMetaType::LongLong);
    EXPECT_EQ(d.integerValue("count"), 5000);
    EXPECT_DOUBLE_EQ(d.doubleValue("ratio"), 0.25);
    EXPECT_EQ(d.stringValue("name"), QString("7"));  // a text stays a text
    EXPECT_EQ(d.stringListValue("list"), QStringList({"a", "b"}));
    EXPECT_EQ(d.value("map").toMap().value("k").toLongLong(), 1);
}

TEST(JsonFileUserDefaultsTest, RegisteredDefaultsNeverReachTheFile) {
    QTemporaryDir tmp;
    const QString path = tmp.path() + "/preferences.json";
    JsonFileUserDefaults d(path);
    d.registerDefaults({{"captureEnabled", true}});
    EXPECT_FALSE(QFileInfo::exists(path));
    d.setValue("other", qint64(1));
    const auto stored = JsonFileUserDefaults::readFile(path);
    ASSERT_TRUE(stored);
    EXPECT_FALSE(stored->contains("captureEnabled"));
    EXPECT_TRUE(stored->contains("other"));
}

TEST(JsonFileUserDefaultsTest, FileAndFolderArePrivate) {
    QTemporaryDir tmp;
    const QString path = tmp.path() + "/cfg/preferences.json";
    JsonFileUserDefaults d(path);
    d.setValue("k", QString("v"));
    const auto others = QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
    EXPECT_EQ(QFileInfo(path).permissions() & others, 0);
    EXPECT_TRUE(QFileInfo(path).permissions() & QFile::ReadOwner);
    EXPECT_EQ(QFileInfo(tmp.path() + "/cfg").permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::ExeOther), 0);
}

TEST(JsonFileUserDefaultsTest, UnreadableFileIsSetAsideNotOverwritten) {
    QTemporaryDir tmp;
    const QString path = tmp.path() + "/preferences.json";
    for (const QByteArray& bad : {QByteArray("{not json"), QByteArray("[1,2]")}) {
        writeText(path, bad);
        JsonFileUserDefaults d(path);
        EXPECT_TRUE(d.storedValues().isEmpty());
        d.setValue("k", true);
        QFile aside(path + ".unreadable");
        ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
        EXPECT_EQ(aside.readAll(), bad);
    }
}

TEST(JsonFileUserDefaultsTest, ReadFileOfAMissingFileGivesNone) {
    QTemporaryDir tmp;
    EXPECT_FALSE(JsonFileUserDefaults::readFile(tmp.path() + "/none.json"));
    EXPECT_FALSE(QFileInfo::exists(tmp.path() + "/none.json"));
}
