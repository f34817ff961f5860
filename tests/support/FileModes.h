#pragma once
// File modes in tests: what a path's mode is, and a known umask for one test.
#include <QFile>
#include <QString>

#include <sys/stat.h>

namespace testsupport {

// The permission bits of the file or folder at path; 0 when it is missing.
inline mode_t modeOf(const QString& path) {
    struct stat facts {};
    if (::stat(QFile::encodeName(path).constData(), &facts) != 0) return 0;
    return facts.st_mode & 07777;
}

// The process's umask for one test, so the modes of new files are known.
class ScopedUmask {
public:
    explicit ScopedUmask(mode_t mask) : previous_(::umask(mask)) {}
    ~ScopedUmask() { ::umask(previous_); }
    ScopedUmask(const ScopedUmask&) = delete;
    ScopedUmask& operator=(const ScopedUmask&) = delete;

private:
    mode_t previous_;
};

}  // namespace testsupport
