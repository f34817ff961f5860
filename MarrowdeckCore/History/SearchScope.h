#pragma once
// The part of the history that a search covers.
#include <cstddef>
#include <functional>
#include <string>

namespace marrowdeck {

struct SearchScope {
    enum class Kind { all, text, images, screenshots, pinned, folder };

    Kind kind = Kind::all;
    // The folder searched; empty unless the kind is `folder`.
    std::string folderID;

    static SearchScope all() { return {Kind::all, {}}; }
    static SearchScope text() { return {Kind::text, {}}; }
    static SearchScope images() { return {Kind::images, {}}; }
    static SearchScope screenshots() { return {Kind::screenshots, {}}; }
    static SearchScope pinned() { return {Kind::pinned, {}}; }
    static SearchScope folder(std::string id) { return {Kind::folder, std::move(id)}; }

    bool operator==(const SearchScope&) const = default;
};

}  // namespace marrowdeck

template <>
struct std::hash<marrowdeck::SearchScope> {
    std::size_t operator()(const marrowdeck::SearchScope& scope) const noexcept {
        const auto position = static_cast<std::size_t>(scope.kind);
        if (scope.kind != marrowdeck::SearchScope::Kind::folder) return position;
        return position ^ (std::hash<std::string>{}(scope.folderID) << 3);
    }
};
