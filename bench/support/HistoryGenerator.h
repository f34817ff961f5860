#pragma once
// A realistic clipboard history for benchmarks: mostly short texts with a
// long tail of long ones, links, code and log snippets, screenshots with
// recognised text and window-titled file names, a few dozen source
// applications of very unequal use, some pinned and foldered items, and
// re-copied items whose last use is later than their creation. Deterministic
// for a given seed, so a cached file and a fresh run hold the same items.
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <unordered_set>
#include <vector>

#include "MarrowdeckCore/History/ClipboardItem.h"

namespace benchsupport {

class HistoryGenerator {
public:
    // `itemCount` items whose last uses run up to `end`, about 900 a day.
    HistoryGenerator(std::int64_t itemCount, marrowdeck::Date end, std::uint64_t seed = 20261216);

    std::int64_t itemCount() const { return itemCount_; }
    // The folders that generated items may be filed in.
    const std::vector<std::string>& folderIDs() const { return folderIDs_; }

    // Item `index` of the history (0 is the oldest use). Items come out in
    // ascending `lastUsedAt`, which is also the order in which to insert them.
    marrowdeck::ClipboardItem item(std::int64_t index);

    // A new text item copied at `date`, for recording benchmarks.
    marrowdeck::ClipboardItem freshTextItem(std::int64_t serial, marrowdeck::Date date);

private:
    std::string sentence(std::size_t words);
    std::string body(std::size_t targetLength);
    std::string word();
    std::string link();
    std::size_t textLength();

    std::int64_t itemCount_;
    marrowdeck::Date start_;
    marrowdeck::Date end_;
    std::mt19937_64 random_;
    marrowdeck::Date previous_;
    std::unordered_set<std::uint64_t> seenHashes_;
    std::vector<std::string> folderIDs_;
};

// The path of the cached benchmark history of `itemCount` items under the
// build folder, generating it first when it is missing (through the same
// full-text triggers as recording; about 7 minutes for a million items).
std::filesystem::path cachedHistory(std::int64_t itemCount);

// The number of items to benchmark with: STASHWELL_BENCH_ITEMS, else 20,000.
std::int64_t benchItemCount();

// The end of every generated history's timeline.
marrowdeck::Date benchNow();

}  // namespace benchsupport
