#include "platform/linux/OpenMPThreadLimit.h"

#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace stashwell {

void restartWithSingleThreadedOpenMP(char** argv) {
    const char* limit = std::getenv("OMP_THREAD_LIMIT");
    if (limit && std::strcmp(limit, "1") == 0) return;
    if (::setenv("OMP_THREAD_LIMIT", "1", 1) != 0) return;
    ::execv("/proc/self/exe", argv);
    // Still here: the restart failed; recognition then merely runs slower.
}

}  // namespace stashwell
