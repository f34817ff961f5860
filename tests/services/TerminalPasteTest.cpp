/*
 * Covers the way an image on the clipboard becomes a quoted file path that can be typed into a
 * terminal. Names are cleaned, images are written as PNG files into a private folder, and paths
 * are quoted and then read back by a real shell. The remaining tests decide when a clipboard
 * qualifies, when its file is reused and when old files are deleted. They share the folder on
 * disk, so a test about leftovers compares listings instead of expecting the folder to be empty.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QProcess>

#include "platform/fake/FakePasteboard.h"
#include "services/ImageTestData.h"
#include "services/TerminalPaste.h"
#include "support/FileSizeLimit.h"
#include "support/qt/LogCapture.h"

using namespace stashwell;

namespace {

// What a POSIX shell makes of the quoted path typed at its prompt.
QString shellReads(const QString& quoted) {
    QProcess shell;
    shell.start("/bin/sh", {"-c", "printf '%s' " + quoted});
    if (!shell.waitForFinished(30'000)) return "<no answer>";
    return QString::fromUtf8(shell.readAllStandardOutput());
}

// Hidden files are listed too, so a temporary file left by a failed write would be noticed.
// Sorting by name makes two listings comparable.
QStringList pasteFiles() {
    return QDir(TerminalPaste::folder()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

std::unique_ptr<QMimeData> clipboardOf(std::initializer_list<std::pair<QString, QByteArray>> types) {
    auto content = std::make_unique<QMimeData>();
    for (const auto& [type, data] : types) content->setData(type, data);
    return content;
}

}  // namespace

TEST(TerminalPasteTest, QuotedPathsReachTheShellUnchanged) {
    const QString paths[] = {
        "/tmp/a b",
        "/tmp/it's",
        "/Users/a b/it's.png",
        "/tmp/$(rm -rf ~); `x` | y & z > w < v",
        "/tmp/*?[]{}!#~\"\\=%^",
        "/tmp/''",
        "/tmp/日本 ✓/𝒜.png",
    };
    for (const QString& path : paths) {
        const auto quoted = TerminalPaste::shellEscapedPath(path);
        ASSERT_TRUE(quoted) << path.toStdString();
        EXPECT_TRUE(quoted->startsWith('\'') && quoted->endsWith('\''));
        EXPECT_EQ(shellReads(*quoted), path) << quoted->toStdString();
    }
    // A single quote cannot be escaped inside single quotes. The string is closed, an escaped
    // quote is added and a new string is opened, so `it's` becomes `'it'\''s'`.
    EXPECT_EQ(TerminalPaste::shellEscapedPath("/tmp/it's"), QString("'/tmp/it'\\''s'"));
}

// Besides the ASCII control characters this covers 0x85 and 0x9b, which some terminals take as a
// new line and as the start of an escape sequence. They are appended as `QChar` because a lone
// byte of that value is not valid UTF-8, and a zero would end the literal.
TEST(TerminalPasteTest, PathsWithControlCharactersAreRefused) {
    // A terminal acts on these before the shell sees them: a line feed runs
    // the line, an escape can end a bracketed paste.
    for (const QString& path : {QString("/tmp/a\nrm -rf ~"), QString("/tmp/a\rb"), QString("/tmp/\x1b[201~"),
                                QString("/tmp/a\tb"), QString("/tmp/a\x7f"), QString("/tmp/a") + QChar(0x9b),
                                QString("/tmp/a") + QChar(0x85), QString("/tmp/") + QChar(0)})
        EXPECT_EQ(TerminalPaste::shellEscapedPath(path), std::nullopt) << path.toStdString();
}

// Runs of other characters collapse into one dash, with none at either end, so a name cannot be
// mistaken for an option. Letters of other scripts stay, and a name without usable characters
// becomes "image". The length ends at 60: 59 letters plus "-y" are cut after the dash, which is
// then dropped.
TEST(TerminalPasteTest, FileNamesAreLowerCaseLettersAndDigitsJoinedByDashes) {
    const struct {
        QString name, base;
    } cases[] = {
        {"My Screenshot (2).PNG", "my-screenshot-2-png"},
        {"...!!", "image"},
        {"", "image"},
        {"--help.png", "help-png"},
        {"a  --  b", "a-b"},
        {"日本 Ünïcode ✓", "日本-ünïcode"},
        {"𝒜bc", "𝒜bc"},
        {"it's $(rm -rf ~); `x`.png", "it-s-rm-rf-x-png"},
        {QString(100, 'x'), QString(60, 'x')},
        {QString(59, 'x') + " y", QString(59, 'x')},  // no dash left at the cut
    };
    for (const auto& c : cases)
        EXPECT_EQ(TerminalPaste::safeBaseName(c.name), c.base) << c.name.toStdString();
    EXPECT_EQ(TerminalPaste::fileName("My Screenshot (2).PNG",
                                      QDateTime(QDate(2025, 1, 15), QTime(9, 30, 5), Qt::UTC)),
              "my-screenshot-2-png-20250115T093005.png");
}

TEST(TerminalPasteTest, ImagesBecomePrivatePngFilesAndAFailedWriteLeavesNone) {
    testsupport::LogCapture log;
    // On Unix, Qt reports the owner's rights under both the Owner and the User flags when the file
    // belongs to the current user, so both are expected. Group and others get nothing.
    const auto owner = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;
    const QByteArray png = testimage::encoded(30, 20, "PNG");
    const QDateTime at(QDate(2025, 1, 15), QTime(9, 30, 5), Qt::UTC);
    const auto written = TerminalPaste::writeTerminalImage(png, "Screenshot 1.png", at);
    ASSERT_TRUE(written.has_value());
    EXPECT_EQ(*written, TerminalPaste::folder() + "/screenshot-1-png-20250115T093005.png");
    EXPECT_EQ(QFile::permissions(*written), owner);
    EXPECT_EQ(QFile::permissions(TerminalPaste::folder()), owner | QFile::ExeOwner | QFile::ExeUser);
    QFile file(*written);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // A PNG is stored byte for byte; other formats are re-encoded, as the JPEG below shows.
    EXPECT_EQ(file.readAll(), png);
    const auto converted = TerminalPaste::writeTerminalImage(testimage::encoded(30, 20, "JPEG"), "photo");
    ASSERT_TRUE(converted.has_value());
    EXPECT_EQ(QImageReader(*converted).format(), "png");

    // Another image under the same name in the same second keeps the first file as it was.
    const auto second =
        TerminalPaste::writeTerminalImage(testimage::encoded(8, 8, "PNG"), "Screenshot 1.png", at);
    ASSERT_TRUE(second.has_value());
    EXPECT_NE(*second, *written);
    QFile first(*written);
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    EXPECT_EQ(first.readAll(), png);

    // Taken before the two failing writes, so that a partial file from either would show as a
    // difference.
    const QStringList before = pasteFiles();
    EXPECT_FALSE(TerminalPaste::writeTerminalImage("not an image", "x"));
    {
        // The 16 bytes are too few for the PNG, so the write fails partway as on a full disk. The
        // block ends the limit before the folder is listed and the log is checked.
        const testsupport::FileSizeLimit limit(16);
        EXPECT_FALSE(TerminalPaste::writeTerminalImage(png, "full disk").has_value());
    }
    EXPECT_EQ(pasteFiles(), before);
    // One message for two failures: the undecodable data does not reach the write.
    EXPECT_EQ(log.count("[terminal] warning: couldn't write image for pasting: write: File too large"), 1);
}

// Text, file links or a file manager's copied files next to the image disqualify it, since the
// clipboard then has something else to paste. A JPEG on its own does not qualify either; PNG and
// TIFF do.
TEST(TerminalPasteTest, OnlyABareImageOnTheClipboardIsPastedAsAPath) {
    const QByteArray png = testimage::encoded(4, 4, "PNG");
    const struct {
        std::initializer_list<std::pair<QString, QByteArray>> types;
        bool bare;
    } cases[] = {
        {{{"image/png", png}}, true},
        {{{"image/tiff", testimage::encoded(4, 4, "TIFF")}}, true},
        {{{"image/png", png}, {"text/plain", "a"}}, false},
        {{{"image/png", png}, {"text/uri-list", "file:///tmp/a.png"}}, false},
        {{{"image/png", png}, {"x-special/gnome-copied-files", "copy\nfile:///tmp/a.png"}}, false},
        {{{"text/plain", "a"}}, false},
        {{{"image/jpeg", testimage::encoded(4, 4, "JPEG")}}, false},
    };
    for (const auto& c : cases) {
        FakePasteboard pasteboard;
        pasteboard.copyFromElsewhere(clipboardOf(c.types));
        EXPECT_EQ(TerminalPaste::clipboardHasBareImage(pasteboard), c.bare)
            << pasteboard.types().join(' ').toStdString();
    }
}

TEST(TerminalPasteTest, TheClipboardImageFileIsReusedUntilTheClipboardOrTheFileChanges) {
    FakePasteboard pasteboard;
    EXPECT_EQ(TerminalPaste::terminalImageFileForClipboard(pasteboard), std::nullopt);  // nothing there

    pasteboard.copyFromElsewhere(clipboardOf({{"image/png", testimage::encoded(4, 4, "PNG")}}));
    const auto first = TerminalPaste::terminalImageFileForClipboard(pasteboard);
    ASSERT_TRUE(first);
    EXPECT_TRUE(QFileInfo(*first).fileName().startsWith("screenshot-"));
    // A repeated paste without a new copy gives the same path instead of writing another file.
    EXPECT_EQ(TerminalPaste::terminalImageFileForClipboard(pasteboard), first);  // the second Ctrl+V

    // The clipboard is unchanged, but a remembered path is of no use once its file is gone, so the
    // image has to be written anew.
    QFile::remove(*first);
    const auto rewritten = TerminalPaste::terminalImageFileForClipboard(pasteboard);
    ASSERT_TRUE(rewritten);
    EXPECT_TRUE(QFileInfo::exists(*rewritten));

    // A TIFF only is converted to PNG; a new copy makes a new file.
    pasteboard.copyFromElsewhere(clipboardOf({{"image/tiff", testimage::encoded(6, 5, "TIFF")}}));
    const auto converted = TerminalPaste::terminalImageFileForClipboard(pasteboard);
    ASSERT_TRUE(converted);
    EXPECT_NE(converted, rewritten);
    QImageReader reader(*converted);
    EXPECT_EQ(reader.format(), "png");
    EXPECT_EQ(reader.size(), QSize(6, 5));
}

// An empty clipboard gives an empty object rather than null. Types unknown to the application are
// copied with their bytes as well.
TEST(TerminalPasteTest, CopyOfTheClipboardHoldsEveryType) {
    FakePasteboard pasteboard;
    EXPECT_TRUE(TerminalPaste::copyPasteboardItems(pasteboard)->formats().isEmpty());
    pasteboard.copyFromElsewhere(clipboardOf({{"image/png", "p"}, {"text/x-custom", "c"}}));
    const auto copy = TerminalPaste::copyPasteboardItems(pasteboard);
    EXPECT_EQ(copy->data("image/png"), "p");
    EXPECT_EQ(copy->data("text/x-custom"), "c");
}

// The limit is inclusive: a file aged exactly `keepSeconds` stays and one a second older goes.
// Ages are set against a fixed `now`, which is also passed to the clean-up, so the real date plays
// no part.
TEST(TerminalPasteTest, CleanUpRemovesFilesOlderThanAWeek) {
    // The folder may not exist yet if this test runs first or alone.
    ASSERT_TRUE(QDir().mkpath(TerminalPaste::folder()));
    const QDateTime now(QDate(2025, 3, 1), QTime(12, 0), Qt::UTC);
    const struct {
        const char* name;
        qint64 ageSeconds;
        bool kept;
    } cases[] = {
        {"fresh.png", 60, true},
        {"week.png", TerminalPaste::keepSeconds, true},
        {"older.png", TerminalPaste::keepSeconds + 1, false},
        {"ancient.png", 400 * 86400, false},
    };
    for (const auto& c : cases) {
        QFile file(TerminalPaste::folder() + '/' + c.name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
        ASSERT_TRUE(file.flush());  // a later flush would set the time anew
        ASSERT_TRUE(file.setFileTime(now.addSecs(-c.ageSeconds), QFileDevice::FileModificationTime));
    }
    TerminalPaste::cleanTerminalPastes(now);
    for (const auto& c : cases)
        EXPECT_EQ(QFileInfo::exists(TerminalPaste::folder() + '/' + c.name), c.kept) << c.name;
}
