#include "FileSizeLimit.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace testsupport {

FileSizeLimit::FileSizeLimit(rlim_t bytes) {
    if (::getrlimit(RLIMIT_FSIZE, &previousLimit_) != 0)
        throw std::runtime_error(std::string("getrlimit: ") + std::strerror(errno));
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    if (::sigaction(SIGXFSZ, &ignore, &previousAction_) != 0)
        throw std::runtime_error(std::string("sigaction: ") + std::strerror(errno));
    // Only the soft limit moves, so it can be raised again without privileges.
    struct rlimit limited = previousLimit_;
    limited.rlim_cur = bytes;
    if (::setrlimit(RLIMIT_FSIZE, &limited) != 0) {
        const int error = errno;
        ::sigaction(SIGXFSZ, &previousAction_, nullptr);
        throw std::runtime_error(std::string("setrlimit: ") + std::strerror(error));
    }
}

FileSizeLimit::~FileSizeLimit() {
    // The limit goes first: with SIGXFSZ back to its default, a write past
    // the limit would end the process.
    ::setrlimit(RLIMIT_FSIZE, &previousLimit_);
    ::sigaction(SIGXFSZ, &previousAction_, nullptr);
}

}  // namespace testsupport
