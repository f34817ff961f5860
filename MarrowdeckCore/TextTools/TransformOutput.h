#pragma once
// What a local transform hands to the transform panel.
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace marrowdeck {

struct TransformOutput {
    std::string text;
    // A table to preview, first row the column titles (contacts only).
    std::optional<std::vector<std::vector<std::string>>> table;
    // Data rows (from 0, the title row not counted) that need review.
    std::set<int> uncertainRows;
    // A second form of the result (contacts: the TSV).
    std::optional<std::string> alternateText;
    // Short remarks shown with the result.
    std::vector<std::string> notes;

    friend bool operator==(const TransformOutput&, const TransformOutput&) = default;
};

}  // namespace marrowdeck
