#pragma once
// The limits that pruning applies to unprotected history items.
#include <cstdint>
#include <optional>

namespace marrowdeck {

struct RetentionPolicy {
    // Seconds without use after which an item is removed; none: no age limit.
    std::optional<double> maxAge;
    // How many unprotected items are kept at most; none: no count limit.
    std::optional<std::int64_t> maxItems;

    // 30 days and 5,000 items, the preferences' defaults.
    static RetentionPolicy standard() { return {2'592'000.0, 5'000}; }

    bool operator==(const RetentionPolicy&) const = default;
};

}  // namespace marrowdeck
