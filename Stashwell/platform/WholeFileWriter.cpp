#include "platform/WholeFileWriter.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <system_error>

namespace stashwell {

namespace {

constexpr mode_t defaultMode = 0666;  // narrowed by the umask, as for any new file

PlatformError failure(const char* step, int error) {
    return {QString::fromLatin1(step) + QStringLiteral(": ") +
                QString::fromStdString(std::system_category().message(error)),
            error};
}

mode_t modeOf(QFileDevice::Permissions permissions) {
    // On Unix the "User" bits are the owner's too.
    const struct {
        QFileDevice::Permissions qt;
        mode_t mode;
    } bits[] = {{QFileDevice::ReadOwner | QFileDevice::ReadUser, S_IRUSR},
                {QFileDevice::WriteOwner | QFileDevice::WriteUser, S_IWUSR},
                {QFileDevice::ExeOwner | QFileDevice::ExeUser, S_IXUSR},
                {QFileDevice::ReadGroup, S_IRGRP},
                {QFileDevice::WriteGroup, S_IWGRP},
                {QFileDevice::ExeGroup, S_IXGRP},
                {QFileDevice::ReadOther, S_IROTH},
                {QFileDevice::WriteOther, S_IWOTH},
                {QFileDevice::ExeOther, S_IXOTH}};
    mode_t mode = 0;
    for (const auto& bit : bits)
        if (permissions & bit.qt) mode |= bit.mode;
    return mode;
}

// Sets the mode, writes all of data and flushes it to the disk; the
// descriptor is closed whatever happens.
std::optional<PlatformError> writeAndClose(int fd, const QByteArray& data, std::optional<mode_t> mode) {
    std::optional<PlatformError> failed;
    // Exactly the mode asked for, which the umask may have narrowed at open().
    if (mode && ::fchmod(fd, *mode) != 0) failed = failure("set permissions", errno);
    const char* next = data.constData();
    qsizetype left = data.size();
    while (!failed && left > 0) {
        const ssize_t written = ::write(fd, next, size_t(left));
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            failed = failure("write", written < 0 ? errno : EIO);
            break;
        }
        next += written;
        left -= written;
    }
    // A full disk or a spent quota may show only here (delayed allocation,
    // network file systems), and a file renamed over another must be on disk
    // before the name points at it.
    if (!failed && ::fsync(fd) != 0) failed = failure("flush to disk", errno);
    if (::close(fd) != 0 && !failed) failed = failure("close", errno);
    return failed;
}

// Makes the new name itself survive a crash: a history row may point at it
// as soon as we return. Failing here passes quietly: the file is complete and
// in place, and some file systems cannot flush a folder at all.
void flushFolder(const QByteArray& folder) {
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

QByteArray folderOf(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0) return QByteArrayLiteral(".");
    return slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}

// The file a chain of symbolic links ends at, even when that file does not
// exist yet; the path itself when the chain is too long.
QString finalTarget(const QString& path) {
    QFileInfo info(path);
    for (int depth = 0; depth < 40 && info.isSymLink(); ++depth) info.setFile(info.symLinkTarget());
    return info.isSymLink() ? path : info.filePath();
}

// A replacement is written to "." + the first characters of the target's
// name + "-" + a random hex number + ".tmp", in the target's folder.
constexpr qsizetype temporaryNameRoom = 32;
const QString temporarySuffix = QStringLiteral(".tmp");

QString temporaryStem(const QString& targetName) {
    return QLatin1Char('.') + targetName.left(temporaryNameRoom) + QLatin1Char('-');
}

// "ff03.tmp": the random part and the suffix.
bool isRandomTail(QStringView tail) {
    if (!tail.endsWith(temporarySuffix)) return false;
    const QStringView digits = tail.chopped(temporarySuffix.size());
    if (digits.isEmpty() || digits.size() > 16) return false;
    return std::all_of(digits.begin(), digits.end(),
                       [](QChar c) { return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f'); });
}

}  // namespace

bool WholeFileWriter::isTemporaryFileName(const QString& name) {
    if (!name.startsWith(QLatin1Char('.'))) return false;
    const qsizetype dash = name.lastIndexOf(QLatin1Char('-'));
    return dash > 1 && dash - 1 <= temporaryNameRoom && isRandomTail(QStringView(name).mid(dash + 1));
}

bool WholeFileWriter::isTemporaryFileOf(const QString& name, const QString& targetName) {
    const QString stem = temporaryStem(targetName);
    return name.startsWith(stem) && isRandomTail(QStringView(name).mid(stem.size()));
}

Result<void> WholeFileWriter::createNew(const QString& path, const QByteArray& data,
                                        std::optional<QFileDevice::Permissions> permissions) {
    const QByteArray name = QFile::encodeName(path);
    const std::optional<mode_t> mode = permissions ? std::optional(modeOf(*permissions)) : std::nullopt;
    const int fd =
        ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode.value_or(defaultMode));
    if (fd < 0) return failure("create", errno);
    if (auto failed = writeAndClose(fd, data, mode)) {
        // O_EXCL made the file ours: nobody else's data goes with it.
        ::unlink(name.constData());
        return *failed;
    }
    flushFolder(folderOf(name));
    return Result<void>::success();
}

Result<void> WholeFileWriter::replace(const QString& path, const QByteArray& data,
                                      std::optional<QFileDevice::Permissions> permissions) {
    const QByteArray target = QFile::encodeName(finalTarget(path));
    const QByteArray folder = folderOf(target);
    std::optional<mode_t> mode = permissions ? std::optional(modeOf(*permissions)) : std::nullopt;
    struct stat existing {};
    if (!mode && ::stat(target.constData(), &existing) == 0 && S_ISREG(existing.st_mode))
        mode = existing.st_mode & 0777;

    // Hidden, so folder watchers and sweeps pass over it while it is written.
    const QByteArray prefix =
        folder + '/' + QFile::encodeName(temporaryStem(QFileInfo(QFile::decodeName(target)).fileName()));
    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temporary = prefix + QByteArray::number(QRandomGenerator::global()->generate64(), 16) + ".tmp";
        fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                    mode.value_or(defaultMode));
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) return failure("create a temporary file", errno);

    std::optional<PlatformError> failed = writeAndClose(fd, data, mode);
    if (!failed && ::rename(temporary.constData(), target.constData()) != 0)
        failed = failure("rename", errno);
    if (failed) {
        ::unlink(temporary.constData());
        return *failed;
    }
    flushFolder(folder);
    return Result<void>::success();
}

}  // namespace stashwell
