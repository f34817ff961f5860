#pragma once
// While it lives, no file this process writes can grow past a few bytes: what
// a full disk or a spent quota does to a write. Writes beyond the limit fail
// with EFBIG ("File too large"); SIGXFSZ, which would end the process, is
// ignored meanwhile. The limit and the signal's handling are process-wide,
// so they hold for every thread (the diagnostic log's file, on-disk databases
// and output redirected to a file included); both are restored when it goes
// away. Files of at most the limit are still written.
#include <signal.h>
#include <sys/resource.h>

namespace testsupport {

class FileSizeLimit {
public:
    // Throws std::runtime_error when the limit cannot be set.
    explicit FileSizeLimit(rlim_t bytes = 16);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    struct rlimit previousLimit_ {};
    struct sigaction previousAction_ {};
};

}  // namespace testsupport
