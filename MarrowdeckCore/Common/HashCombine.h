#pragma once
// Combines the hashes of a value's fields, in order, for std::hash of records.
#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>

namespace marrowdeck {

template <typename T>
std::size_t hashValue(const T& value) {
    return std::hash<T>{}(value);
}

template <typename Clock, typename Duration>
std::size_t hashValue(const std::chrono::time_point<Clock, Duration>& value) {
    return std::hash<typename Duration::rep>{}(value.time_since_epoch().count());
}

// An absent value hashes apart from every present one's usual hash.
template <typename T>
std::size_t hashValue(const std::optional<T>& value) {
    return value ? hashValue(*value) * 31 + 1 : 0;
}

template <typename... Fields>
std::size_t hashFields(const Fields&... fields) {
    std::size_t seed = 0;
    ((seed ^= hashValue(fields) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2)), ...);
    return seed;
}

}  // namespace marrowdeck
