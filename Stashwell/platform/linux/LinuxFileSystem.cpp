#include "platform/linux/LinuxFileSystem.h"

#include <QFile>
#include <QSocketNotifier>

#include <dirent.h>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace stashwell {

namespace {

QByteArray encoded(const QString& path) { return QFile::encodeName(path); }

// The system's message for an error number, with the number as the code.
PlatformError systemError(int error) { return {QString::fromLocal8Bit(std::strerror(error)), error}; }

QDateTime fromStatx(const statx_timestamp& t) {
    return QDateTime::fromMSecsSinceEpoch(qint64(t.tv_sec) * 1000 + t.tv_nsec / 1'000'000);
}

// Events that end the watch of the folder's path: the folder was removed or
// moved away (the watch would follow it elsewhere), its file system was
// unmounted, or the kernel dropped the watch.
constexpr uint32_t watchEndingEvents = IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT | IN_IGNORED;

class InotifySubscription final : public FolderSubscription {
public:
    InotifySubscription(int fd, std::function<void()> changed) : fd_(fd), changed_(std::move(changed)) {
        notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
        QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { readEvents(); });
    }
    ~InotifySubscription() override {
        notifier_.reset();
        ::close(fd_);
    }

    bool isWatching() const override { return watching_; }

private:
    // Only whether something happened matters, and whether the watch ended;
    // a queue overflow is one more reason to look.
    void readEvents() {
        alignas(inotify_event) char buffer[8192];
        ssize_t length;
        while ((length = ::read(fd_, buffer, sizeof buffer)) > 0) {
            for (ssize_t at = 0; at + ssize_t(sizeof(inotify_event)) <= length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->mask & watchEndingEvents) watching_ = false;
                at += ssize_t(sizeof(inotify_event)) + event->len;
            }
        }
        if (!watching_) notifier_->setEnabled(false);
        changed_();
    }

    int fd_;
    std::function<void()> changed_;
    std::unique_ptr<QSocketNotifier> notifier_;
    bool watching_ = true;
};

}  // namespace

Result<QStringList> LinuxFileSystem::list(const QString& folder) {
    DIR* dir = ::opendir(encoded(folder).constData());
    if (!dir) return systemError(errno);
    QStringList names;
    while (const dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
        names << QFile::decodeName(name);
    }
    ::closedir(dir);
    return names;
}

Result<void> LinuxFileSystem::createFolder(const QString& folder) {
    const QByteArray path = encoded(folder);
    // Each missing folder from the top down, with the user's umask.
    for (qsizetype end = path.indexOf('/', 1);; end = path.indexOf('/', end + 1)) {
        const QByteArray step = end < 0 ? path : path.left(end);
        if (!step.isEmpty() && ::mkdir(step.constData(), 0777) != 0 && errno != EEXIST)
            return systemError(errno);
        if (end < 0) break;
    }
    struct stat info {};
    if (::stat(path.constData(), &info) != 0) return systemError(errno);
    if (!S_ISDIR(info.st_mode)) return systemError(ENOTDIR);
    return Result<void>::success();
}

Result<FileFacts> LinuxFileSystem::facts(const QString& path) {
    struct statx info {};
    if (::statx(AT_FDCWD, encoded(path).constData(), AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS | STATX_BTIME,
                &info) != 0)
        return systemError(errno);
    FileFacts facts;
    facts.isRegular = S_ISREG(info.stx_mode);
    facts.isSymlink = S_ISLNK(info.stx_mode);
    if (info.stx_mask & STATX_SIZE) facts.size = qint64(info.stx_size);
    if (info.stx_mask & STATX_BTIME)
        facts.created = fromStatx(info.stx_btime);
    else if (info.stx_mask & STATX_MTIME)
        facts.created = fromStatx(info.stx_mtime);
    return facts;
}

bool LinuxFileSystem::hasScreenCaptureMarker(const QString& path) {
    // Files copied from a Mac with their attributes keep the screenshot tool's marker.
    return ::lgetxattr(encoded(path).constData(), "user.com.apple.metadata:kMDItemIsScreenCapture", nullptr,
                       0) > 0;
}

Result<QByteArray> LinuxFileSystem::readRegularFile(const QString& path, qint64 maxBytes) {
    // O_NONBLOCK: opening a FIFO planted under an image name must not hang us.
    const int fd = ::open(encoded(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return systemError(errno);
    // A read-only descriptor has nothing to flush: closing it cannot lose data.
    const auto closeAndFail = [fd](PlatformError error) {
        ::close(fd);
        return error;
    };
    const PlatformError tooLarge{QStringLiteral("larger than the limit"), EFBIG};
    struct stat info {};
    if (::fstat(fd, &info) != 0) return closeAndFail(systemError(errno));
    if (!S_ISREG(info.st_mode)) return closeAndFail({QStringLiteral("not a regular file")});
    if (info.st_size > maxBytes) return closeAndFail(tooLarge);
    QByteArray data;
    data.reserve(qsizetype(info.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            return closeAndFail(systemError(errno));
        }
        data.append(buffer, n);
        if (data.size() > maxBytes) return closeAndFail(tooLarge);
    }
    ::close(fd);
    return data;
}

Result<void> LinuxFileSystem::moveToTrash(const QString& path) {
    QFile file(path);
    if (!file.moveToTrash()) return PlatformError{file.errorString()};
    return Result<void>::success();
}

Result<std::unique_ptr<FolderSubscription>> LinuxFileSystem::watch(const QString& folder,
                                                                   std::function<void()> changed) {
    const int fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd < 0 && errno == EMFILE)
        return PlatformError{QStringLiteral("no inotify instance left (fs.inotify.max_user_instances)"),
                             EMFILE};
    if (fd < 0) return systemError(errno);
    const uint32_t events = IN_CREATE | IN_CLOSE_WRITE | IN_MODIFY | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE |
                            IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
    if (::inotify_add_watch(fd, encoded(folder).constData(), events) < 0) {
        const PlatformError failed =
            errno == ENOSPC
                ? PlatformError{QStringLiteral("no inotify watch left (fs.inotify.max_user_watches)"), ENOSPC}
                : systemError(errno);
        ::close(fd);
        return failed;
    }
    return std::unique_ptr<FolderSubscription>(std::make_unique<InotifySubscription>(fd, std::move(changed)));
}

}  // namespace stashwell
