#include "platform/WholeFileWriter.h"

#include "support/FileModes.h"
#include "support/FileSizeLimit.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>

namespace stashwell {
namespace {

using Permissions = QFileDevice::Permissions;

enum class Mode { createNew, replace };

Result<void> write(Mode mode, const QString& path, const QByteArray& data,
                   std::optional<Permissions> permissions = std::nullopt) {
    return mode == Mode::createNew ? WholeFileWriter::createNew(path, data, permissions)
                                   : WholeFileWriter::replace(path, data, permissions);
}

using testsupport::modeOf;
using testsupport::ScopedUmask;

class WholeFileWriterTest : public ::testing::Test {
protected:
    QString path(const QString& name) const { return dir.filePath(name); }
    // Everything in the folder, hidden temporary files included.
    QStringList entries() const {
        return QDir(dir.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }
    QByteArray contentOf(const QString& name) const {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    void put(const QString& name, const QByteArray& data, mode_t mode = 0644) const {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(data), data.size());
        file.close();
        ASSERT_EQ(::chmod(QFile::encodeName(path(name)).constData(), mode), 0);
    }

    QTemporaryDir dir;
    const QByteArray data =
        QByteArray("the whole content, well past the limit of sixteen bytes\n").repeated(4);
};

TEST_F(WholeFileWriterTest, WritesTheWholeFileWithTheAskedOrKeptMode) {
    const ScopedUmask umask(027);
    const Permissions ownerOnly = WholeFileWriter::ownerOnly;
    const Permissions widerThanTheUmask = ownerOnly | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    struct Case {
        const char* what;
        Mode mode;
        std::optional<mode_t> existing;
        std::optional<Permissions> asked;
        mode_t expected;
    } cases[] = {
        {"new file, default mode", Mode::createNew, std::nullopt, std::nullopt, 0640},
        {"new file, owner only", Mode::createNew, std::nullopt, ownerOnly, 0600},
        {"new file, wider than the umask", Mode::createNew, std::nullopt, widerThanTheUmask, 0644},
        {"replacing nothing, default mode", Mode::replace, std::nullopt, std::nullopt, 0640},
        {"replacing, the old file's mode", Mode::replace, 0604, std::nullopt, 0604},
        {"replacing, owner only", Mode::replace, 0644, ownerOnly, 0600},
        {"replacing, wider than the umask", Mode::replace, 0600, widerThanTheUmask, 0644},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString name = QString::fromLatin1(c.what);
        if (c.existing) put(name, "old", *c.existing);
        EXPECT_TRUE(write(c.mode, path(name), data, c.asked).ok());
        EXPECT_EQ(contentOf(name), data);
        EXPECT_EQ(modeOf(path(name)), c.expected);
        EXPECT_EQ(entries(), QStringList{name});
        QFile::remove(path(name));
    }
    EXPECT_TRUE(WholeFileWriter::createNew(path("empty"), {}).ok());
    EXPECT_EQ(QFileInfo(path("empty")).size(), 0);
}

TEST_F(WholeFileWriterTest, CreateNewNeverWritesOverWhatIsThere) {
    put("taken", "theirs");
    ASSERT_TRUE(QFile::link(path("elsewhere"), path("dangling link")));
    for (const QString name : {"taken", "dangling link"}) {
        const auto written = WholeFileWriter::createNew(path(name), data);
        ASSERT_FALSE(written.ok()) << name.toStdString();
        EXPECT_EQ(written.error().code, EEXIST);
        EXPECT_EQ(written.error().reason, "create: File exists");
    }
    EXPECT_EQ(contentOf("taken"), "theirs");
    EXPECT_EQ(entries(), (QStringList{"dangling link", "taken"}));
}

TEST_F(WholeFileWriterTest, ReplaceWritesThroughASymbolicLink) {
    put("real", "old", 0640);
    ASSERT_TRUE(QFile::link(path("real"), path("link")));
    EXPECT_TRUE(WholeFileWriter::replace(path("link"), data).ok());
    EXPECT_TRUE(QFileInfo(path("link")).isSymLink());
    EXPECT_EQ(contentOf("real"), data);
    EXPECT_EQ(modeOf(path("real")), 0640u);
    EXPECT_EQ(entries(), (QStringList{"link", "real"}));
}

TEST_F(WholeFileWriterTest, AFullDiskIsReportedAndLeavesNoPartOfTheFile) {
    put("existing", "kept as it was");
    struct Case {
        const char* what;
        Mode mode;
        QString name;
    } cases[] = {{"new file", Mode::createNew, "new"},
                 {"replacing nothing", Mode::replace, "new"},
                 {"replacing a file", Mode::replace, "existing"}};
    {
        const testsupport::FileSizeLimit limit(16);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            const auto written = write(c.mode, path(c.name), data, WholeFileWriter::ownerOnly);
            ASSERT_FALSE(written.ok());
            EXPECT_EQ(written.error().code, EFBIG);
            EXPECT_EQ(written.error().reason, "write: File too large");
            EXPECT_EQ(entries(), QStringList{"existing"});
            EXPECT_EQ(contentOf("existing"), "kept as it was");
        }
        // What fits is still written.
        EXPECT_TRUE(WholeFileWriter::replace(path("existing"), "sixteen bytes ok").ok());
        EXPECT_EQ(contentOf("existing"), "sixteen bytes ok");
    }
    for (const Case& c : cases) {
        QFile::remove(path("new"));
        EXPECT_TRUE(write(c.mode, path(c.name), data).ok()) << c.what;
        EXPECT_EQ(contentOf(c.name), data) << c.what;
    }
}

TEST_F(WholeFileWriterTest, OtherFailuresAreReportedAndLeaveNothing) {
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
    struct Case {
        Mode mode;
        QString name;
        int errorNumber;
        QString reason;
    } cases[] = {
        {Mode::createNew, "missing/file", ENOENT, "create: No such file or directory"},
        {Mode::replace, "missing/file", ENOENT, "create a temporary file: No such file or directory"},
        {Mode::replace, "folder", EISDIR, "rename: Is a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason.toStdString());
        const auto written = write(c.mode, path(c.name), data);
        ASSERT_FALSE(written.ok());
        EXPECT_EQ(written.error().code, c.errorNumber);
        EXPECT_EQ(written.error().reason, c.reason);
        EXPECT_EQ(entries(), QStringList{"folder"});
        EXPECT_TRUE(QDir(path("folder")).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    }
}

// A process killed while it writes leaves its hidden temporary file behind;
// the names tell such leftovers apart from anything else.
TEST_F(WholeFileWriterTest, AWriterKilledMidWayLeavesATemporaryFileKnownByItsName) {
    const QString target = "3F2A9C1E-7B44-4D0A-9E55-0C1D2B3A4F5E.png";
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Past a few bytes the write ends the process, as a kill would.
        const struct rlimit noCore { 0, 0 }, tiny{16, 16};
        ::setrlimit(RLIMIT_CORE, &noCore);
        ::setrlimit(RLIMIT_FSIZE, &tiny);
        ::signal(SIGXFSZ, SIG_DFL);
        (void)WholeFileWriter::replace(path(target), data);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    const QStringList left = entries();
    ASSERT_EQ(left.size(), 1);
    const QString leftover = left.front();
    EXPECT_TRUE(WholeFileWriter::isTemporaryFileName(leftover)) << leftover.toStdString();
    EXPECT_TRUE(WholeFileWriter::isTemporaryFileOf(leftover, target));
    EXPECT_FALSE(WholeFileWriter::isTemporaryFileOf(leftover, "0C1D2B3A-7B44-4D0A-9E55-3F2A9C1E4F5E.png"));

    const struct {
        const char* name;
        bool temporary;
    } names[] = {
        {".notes-ff.tmp", true},
        {".a-b-0123456789abcdef.tmp", true},
        {"notes-ff.tmp", false},                  // not hidden
        {".notes-ff", false},                     // no suffix
        {".notes-xyz.tmp", false},                // not a hex number
        {".notes-0123456789abcdef0.tmp", false},  // longer than 64 bits
        {".-ff.tmp", false},                      // no target
        {".keep", false},
        {".0123456789012345678901234567890123-ff.tmp", false},  // longer than a cut name
    };
    for (const auto& c : names)
        EXPECT_EQ(WholeFileWriter::isTemporaryFileName(c.name), c.temporary) << c.name;
    EXPECT_TRUE(WholeFileWriter::isTemporaryFileOf(".a-b-ff.tmp", "a-b"));
    EXPECT_FALSE(WholeFileWriter::isTemporaryFileOf(".a-b-ff.tmp", "a"));
}

}  // namespace
}  // namespace stashwell
