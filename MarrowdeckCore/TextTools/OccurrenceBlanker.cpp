#include "MarrowdeckCore/TextTools/OccurrenceBlanker.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <limits>
#include <stdexcept>
#include <vector>

namespace marrowdeck::occurrenceblanker {
namespace {

using NodeIndex = std::uint32_t;
constexpr NodeIndex root = 0;

// The needles' trie numbered breadth first, so that the children of a node
// are contiguous, sorted by byte, and follow those of the node before it;
// with each node's failure link (the node of the longest proper suffix of
// its text that is in the trie) and the length of the longest needle that
// ends its text. Four arrays of 13 bytes a node in all: building one for a
// megabyte of needles costs mostly the fresh memory it fills.
class Automaton {
public:
    // `needles`: sorted, distinct, none empty, together `needleBytes` long
    // (which bounds the number of nodes).
    Automaton(const std::vector<std::string_view>& needles, std::size_t needleBytes) {
        reserve(needleBytes + 2);
        // Until a node is reached, `firstChild_` and `longest_` hold the
        // range of needles that share its text; its depth is counted by
        // level, as a level's nodes are numbered before the next one's.
        append(0, root, 0, static_cast<std::uint32_t>(needles.size()));
        std::uint32_t depth = 0;
        NodeIndex levelEnd = 1;
        for (NodeIndex index = 0; index < byte_.size(); ++index) {
            if (index == levelEnd) {
                ++depth;
                levelEnd = static_cast<NodeIndex>(byte_.size());
            }
            std::uint32_t begin = firstChild_[index];
            const std::uint32_t end = longest_[index];
            // A needle that ends here sorts before the longer ones under it.
            if (begin < end && needles[begin].size() == depth) {
                longest_[index] = depth;
                ++begin;
            } else {
                longest_[index] = index == root ? 0 : longest_[fail_[index]];
            }
            firstChild_[index] = static_cast<NodeIndex>(byte_.size());
            while (begin < end) {
                const auto byte = static_cast<unsigned char>(needles[begin][depth]);
                std::uint32_t stop = begin + 1;
                while (stop < end && static_cast<unsigned char>(needles[stop][depth]) == byte) ++stop;
                // A child fails to the same step taken from its parent's
                // failure link, which lies nearer the root and so has its
                // children already.
                append(byte, index == root ? root : next(fail_[index], byte), begin, stop);
                begin = stop;
            }
            if (index == root) {
                for (NodeIndex child = 1; child < byte_.size(); ++child) rootStep_[byte_[child]] = child;
            }
        }
        // The end of the last node's children.
        firstChild_.push_back(static_cast<NodeIndex>(byte_.size()));
    }

    NodeIndex next(NodeIndex state, unsigned char byte) const {
        while (state != root) {
            if (const NodeIndex found = child(state, byte); found != root) return found;
            state = fail_[state];
        }
        return rootStep_[byte];
    }

    std::size_t longestNeedleEndingIn(NodeIndex state) const { return longest_[state]; }

private:
    void reserve(std::size_t nodes) {
        byte_.reserve(nodes);
        fail_.reserve(nodes);
        longest_.reserve(nodes);
        firstChild_.reserve(nodes);
    }

    void append(unsigned char byte, NodeIndex fail, std::uint32_t begin, std::uint32_t end) {
        byte_.push_back(byte);
        fail_.push_back(fail);
        firstChild_.push_back(begin);
        longest_.push_back(end);
    }

    // The child of `index` reached by `byte`, or the root for none.
    NodeIndex child(NodeIndex index, unsigned char byte) const {
        const auto first = byte_.begin() + firstChild_[index];
        const auto last = byte_.begin() + firstChild_[index + 1];
        const auto found = std::lower_bound(first, last, byte);
        return found != last && *found == byte ? static_cast<NodeIndex>(found - byte_.begin()) : root;
    }

    std::vector<unsigned char> byte_;
    std::vector<NodeIndex> fail_;
    std::vector<std::uint32_t> longest_;
    std::vector<NodeIndex> firstChild_;
    // The step from the root for every byte (the root itself for a byte no
    // needle starts with), filled as soon as the root's children exist.
    std::array<NodeIndex, 256> rootStep_{};
};

struct Stretch {
    std::size_t begin;
    std::size_t end;
};

}  // namespace

std::string blankAll(std::string_view text, std::span<const std::string_view> needles) {
    // Skipping a needle equal to the one before is cheap and leaves the sort
    // little to do when a line names the same text many times over.
    std::vector<std::string_view> distinct;
    for (const std::string_view needle : needles) {
        if (!needle.empty() && (distinct.empty() || distinct.back() != needle)) distinct.push_back(needle);
    }
    if (distinct.empty()) return std::string(text);
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    std::size_t needleBytes = 0;
    std::size_t longestNeedle = 0;
    for (const std::string_view needle : distinct) {
        needleBytes += needle.size();
        longestNeedle = std::max(longestNeedle, needle.size());
    }
    // Node numbers and needle lengths are 32-bit to keep the automaton small.
    if (needleBytes >= std::numeric_limits<std::uint32_t>::max() - 2) {
        throw std::length_error("Texts to blank hold 4 GiB or more");
    }
    const Automaton automaton(distinct, needleBytes);

    std::string result;
    result.reserve(text.size());
    std::size_t copied = 0;
    const auto blank = [&](const Stretch& stretch) {
        result.append(text.substr(copied, stretch.begin - copied));
        result += ' ';
        copied = stretch.end;
    };
    // Only the longest occurrence that ends at a byte matters: any shorter
    // one ending there lies inside it. Overlapping occurrences merge into one
    // stretch. A stretch is written out once no later occurrence can reach
    // back into it, so only those within a longest needle's length of the
    // current byte wait.
    std::deque<Stretch> waiting;
    NodeIndex state = root;
    for (std::size_t end = 1; end <= text.size(); ++end) {
        state = automaton.next(state, static_cast<unsigned char>(text[end - 1]));
        const std::size_t length = automaton.longestNeedleEndingIn(state);
        if (length == 0) continue;
        Stretch stretch{end - length, end};
        while (!waiting.empty() && stretch.begin < waiting.back().end) {
            stretch.begin = std::min(stretch.begin, waiting.back().begin);
            waiting.pop_back();
        }
        waiting.push_back(stretch);
        while (!waiting.empty() && waiting.front().end + longestNeedle <= end + 1) {
            blank(waiting.front());
            waiting.pop_front();
        }
    }
    for (const Stretch& stretch : waiting) blank(stretch);
    result.append(text.substr(copied));
    return result;
}

}  // namespace marrowdeck::occurrenceblanker
