#include "markup/MarkShadowCache.h"

#include <QSet>

namespace stashwell {

const ShadowedLayers& MarkShadowCache::layers(const Mark& mark, double unit, const ShadowTarget& target,
                                              const std::function<ShadowedLayers()>& render) {
    if (mark.id.isEmpty()) {
        ++renderCount_;
        uncached_ = render();
        return uncached_;
    }
    auto found = entries_.find(mark.id);
    if (found != entries_.end() && found->mark == mark && found->unit == unit && found->target == target)
        return found->layers;
    ++renderCount_;
    Entry entry{mark, unit, target, render()};
    if (found != entries_.end()) {
        *found = std::move(entry);
        return found->layers;
    }
    return entries_.insert(mark.id, std::move(entry))->layers;
}

void MarkShadowCache::keepOnly(const QList<Mark>& marks) {
    if (entries_.isEmpty()) return;
    QSet<QString> present;
    for (const Mark& mark : marks) present.insert(mark.id);
    entries_.removeIf([&](const auto& entry) { return !present.contains(entry.key()); });
}

}  // namespace stashwell
