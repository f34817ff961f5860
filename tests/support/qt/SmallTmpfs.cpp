#include "support/qt/SmallTmpfs.h"

#include <QFile>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace testsupport {

SmallTmpfs::SmallTmpfs(qint64 bytes) {
    if (!folder_.isValid()) {
        failure_ = QStringLiteral("no temporary folder: ") + folder_.errorString();
        return;
    }
    const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0700";
    if (::mount("tmpfs", QFile::encodeName(folder_.path()).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                options.constData()) != 0) {
        failure_ = QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    mounted_ = true;
}

SmallTmpfs::~SmallTmpfs() {
    // Detached: a file a test still holds open keeps the mount busy.
    if (mounted_) ::umount2(QFile::encodeName(folder_.path()).constData(), MNT_DETACH);
}

bool SmallTmpfs::fill() {
    const int fd = ::open(QFile::encodeName(filePath(QStringLiteral("filler"))).constData(),
                          O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const QByteArray chunk(4096, 'f');
    bool full = false;
    for (;;) {
        const ssize_t written = ::write(fd, chunk.constData(), size_t(chunk.size()));
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) {
            full = errno == ENOSPC;
            break;
        }
    }
    ::close(fd);
    return full;
}

}  // namespace testsupport
