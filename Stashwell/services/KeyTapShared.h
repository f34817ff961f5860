#pragma once
// What the key watcher's thread reads: the key codes of V, D and Z in the
// current layout, written only under the lock.
// Stand-in of the capture subsystem: holds only what the shell needs for now.
#include <cstdint>
#include <mutex>

namespace stashwell {

struct KeyTapShared {
    // X11 key codes of V, D and Z on a US layout, used until the layout is read.
    static constexpr std::uint32_t defaultV = 55;
    static constexpr std::uint32_t defaultD = 40;
    static constexpr std::uint32_t defaultZ = 52;

    std::mutex lock;
    std::uint32_t keyCodeV = defaultV;
    std::uint32_t keyCodeD = defaultD;
    std::uint32_t keyCodeZ = defaultZ;
};

}  // namespace stashwell
