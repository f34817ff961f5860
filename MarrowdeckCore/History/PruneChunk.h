#pragma once
// What one bounded step of pruning did.
#include <cstdint>
#include <string>
#include <vector>

namespace marrowdeck {

struct PruneChunk {
    // The image and thumbnail files of the removed rows, each once, for the
    // caller to delete.
    std::vector<std::string> fileNames;
    // How many rows the step removed.
    std::int64_t removed = 0;
    // Whether rows beyond the limits remain: call again.
    bool more = false;

    bool operator==(const PruneChunk&) const = default;
};

}  // namespace marrowdeck
