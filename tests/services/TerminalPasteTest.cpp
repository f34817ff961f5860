#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImageReader>

#include "services/ImageTestData.h"
#include "services/TerminalPaste.h"
#include "support/FileSizeLimit.h"
#include "support/qt/LogCapture.h"

using namespace stashwell;

TEST(TerminalPasteTest, ShellQuotingSurvivesEveryCharacter) {
    EXPECT_EQ(TerminalPaste::shellEscapedPath("/tmp/a b"), "'/tmp/a b'");
    EXPECT_EQ(TerminalPaste::shellEscapedPath("/tmp/it's"), "'/tmp/it'\\''s'");
    EXPECT_EQ(TerminalPaste::safeBaseName("--help.png"), "help");
    EXPECT_EQ(TerminalPaste::safeBaseName("..."), "image");
    EXPECT_EQ(TerminalPaste::safeBaseName("日本"), "image");
    EXPECT_EQ(TerminalPaste::safeBaseName("Screenshot 2026-03-05.png"), "Screenshot_2026-03-05");
}

TEST(TerminalPasteTest, ImagesBecomePrivatePngFilesAndAFailedWriteLeavesNone) {
    testsupport::LogCapture log;
    const auto owner = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;
    const QByteArray png = testimage::encoded(30, 20, "PNG");
    const auto written = TerminalPaste::writeTerminalImage(png, "Screenshot 1.png");
    ASSERT_TRUE(written.has_value());
    EXPECT_TRUE(written->startsWith(TerminalPaste::folder() + "/Screenshot_1-"));
    EXPECT_EQ(QFile::permissions(*written), owner);
    EXPECT_EQ(QFile::permissions(TerminalPaste::folder()), owner | QFile::ExeOwner | QFile::ExeUser);
    QFile file(*written);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), png);
    const auto converted = TerminalPaste::writeTerminalImage(testimage::encoded(30, 20, "JPEG"), "photo");
    ASSERT_TRUE(converted.has_value());
    EXPECT_EQ(QImageReader(*converted).format(), "png");

    const auto files = [] {
        return QDir(TerminalPaste::folder()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    };
    const QStringList before = files();
    {
        const testsupport::FileSizeLimit limit(16);
        EXPECT_FALSE(TerminalPaste::writeTerminalImage(png, "full disk").has_value());
    }
    EXPECT_EQ(files(), before);
    EXPECT_EQ(log.count("[terminal] warning: could not write terminal image: write: File too large"), 1);
}
