/*
 * The constructor opens the file and takes a non-blocking flock; the destructor closes the
 * descriptor, which is kept open only while the state is held.
 */
#include "platform/linux/FileLock.h"

#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <cerrno>

namespace stashwell {

FileLock::FileLock(const QString& path) {
    // A flock belongs to the open file, so without O_CLOEXEC a program started from here could
    // keep the lock after this process ends.
    fd_ = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd_ < 0) {
        reason_ = QStringLiteral("open %1: %2").arg(path, qt_error_string(errno));
        return;
    }
    int locked;
    do {
        locked = ::flock(fd_, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked == 0) {
        state_ = State::held;
        return;
    }
    // Saved first because close() may overwrite errno.
    const int error = errno;
    ::close(fd_);
    fd_ = -1;
    if (error == EWOULDBLOCK) {
        state_ = State::heldElsewhere;
        return;
    }
    reason_ = QStringLiteral("lock %1: %2").arg(path, qt_error_string(error));
}

FileLock::~FileLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace stashwell
