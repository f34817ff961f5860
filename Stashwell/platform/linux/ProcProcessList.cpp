/*
 * Reads process facts from the proc tree under root_ afresh on each call; only the session's own
 * display is kept, fixed at construction. processes() needs the boot time and the tick length
 * before it looks at any process, because start times are derived from both, and fails as a whole
 * without them, while one unreadable process is merely skipped. displayOf() and executablePath()
 * look at a single pid and report their failures to the caller.
 */
#include "platform/linux/ProcProcessList.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace stashwell {

namespace {

// A file that can't be opened gives the same empty array as an empty file. The callers notice
// through what they fail to find: a "btime " line or the parentheses.
QByteArray readSmall(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.read(8192);
}

std::int64_t bootTime(const QString& root) {
    for (const QByteArray& line : readSmall(root + QStringLiteral("/stat")).split('\n'))
        if (line.startsWith("btime ")) return line.mid(6).trimmed().toLongLong();
    return 0;
}

// An environment holds at most a few pages in practice; one that is larger
// is read only this far.
constexpr qint64 maxEnvironmentBytes = 256 * 1024;

// A DISPLAY that is set but empty stays distinct from one that is not set.
std::optional<QString> environmentDisplay() {
    if (!qEnvironmentVariableIsSet("DISPLAY")) return std::nullopt;
    return qEnvironmentVariable("DISPLAY");
}

}  // namespace

// The outer optional says whether a display was given at all: a given but empty inner one means
// "no display" and keeps the environment from being asked.
ProcProcessList::ProcProcessList(QString procRoot, std::optional<std::optional<QString>> display)
    : root_(std::move(procRoot)), display_(display ? *display : environmentDisplay()) {}

std::int64_t ProcProcessList::ownUserId() { return std::int64_t(::geteuid()); }

// An error means environ could not be opened; an empty optional means it was read and held no
// DISPLAY entry. The first matching entry wins.
Result<std::optional<QString>> ProcProcessList::displayOf(std::int64_t pid) {
    QFile file(root_ + QLatin1Char('/') + QString::number(pid) + QStringLiteral("/environ"));
    if (!file.open(QIODevice::ReadOnly))
        return PlatformError{QStringLiteral("environ: ") + file.errorString(), int(file.error())};
    const QByteArray environment = file.read(maxEnvironmentBytes);
    for (const QByteArray& entry : environment.split('\0'))
        if (entry.startsWith("DISPLAY=")) return std::optional(QString::fromLocal8Bit(entry.mid(8)));
    return std::optional<QString>();
}

Result<std::vector<ProcessInfo>> ProcProcessList::processes() {
    std::vector<ProcessInfo> result;
    const std::int64_t boot = bootTime(root_);
    if (boot <= 0) return PlatformError{QStringLiteral("no boot time in ") + root_ + QStringLiteral("/stat")};
    const long ticks = ::sysconf(_SC_CLK_TCK);
    if (ticks <= 0) return PlatformError{QStringLiteral("no clock tick length")};
    // A process that ends while it is read is left out.
    for (const QString& entry : QDir(root_).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool isPid = false;
        const std::int64_t pid = entry.toLongLong(&isPid);
        if (!isPid || pid <= 0) continue;
        const QByteArray stat = readSmall(root_ + QLatin1Char('/') + entry + QStringLiteral("/stat"));
        // The name in parentheses may hold spaces and parentheses itself: the
        // fields after it start behind the last ')'.
        const qsizetype open = stat.indexOf('('), close = stat.lastIndexOf(')');
        if (open < 0 || close < open) continue;
        // Skipping ") " makes fields[0] the third field of the line, so field n is fields[n - 3].
        // "7 (a b) S 1 ..." gives fields[1] = "1", the parent; field 22 is fields[19], hence the
        // minimum of 20.
        const QList<QByteArray> fields = stat.mid(close + 2).split(' ');
        if (fields.size() < 20) continue;
        // The folder belongs to the user the process runs as.
        struct stat folder {};
        const QByteArray path = QFile::encodeName(root_ + QLatin1Char('/') + entry);
        if (::stat(path.constData(), &folder) != 0) continue;
        ProcessInfo info;
        info.pid = pid;
        info.name = QString::fromUtf8(stat.mid(open + 1, close - open - 1));
        // Whole seconds: at 100 ticks a second, 12345 ticks after a boot time of 1000 give 1123.
        info.startSeconds = boot + fields[19].toLongLong() / ticks;  // field 22 of the whole line
        info.parentPid = fields[1].toLongLong();                     // field 4
        info.userId = std::int64_t(folder.st_uid);
        result.push_back(std::move(info));
    }
    return result;
}

Result<QString> ProcProcessList::executablePath(std::int64_t pid) {
    const QByteArray link =
        QFile::encodeName(root_ + QLatin1Char('/') + QString::number(pid) + QStringLiteral("/exe"));
    QByteArray target(4096, '\0');
    const ssize_t length = ::readlink(link.constData(), target.data(), size_t(target.size()));
    if (length < 0) {
        // Saved first, since building the message may itself change errno.
        const int error = errno;
        return PlatformError{QStringLiteral("readlink: ") + QString::fromLocal8Bit(std::strerror(error)),
                             error};
    }
    // readlink cuts a long target without an error, so a full buffer can't be told from a cut one.
    // The longest path accepted is 4095 bytes.
    if (length >= target.size()) return PlatformError{QStringLiteral("the program path is too long")};
    target.truncate(length);
    return QFile::decodeName(target);
}

}  // namespace stashwell
