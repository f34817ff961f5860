#include "markup/RedactionCache.h"

#include "markup/RedactionFilter.h"

namespace stashwell {

void RedactionCache::setNoise(std::function<double()> noise) {
    noise_ = std::move(noise);
    patches_.clear();
}

std::optional<QImage> RedactionCache::patch(const QImage& image, const QRect& rect, double unit) {
    // The blocks follow the unit, and the unit follows the crop: a patch
    // made under another crop is another patch.
    const QString key = QStringLiteral("%1,%2,%3,%4@%5")
                            .arg(rect.x())
                            .arg(rect.y())
                            .arg(rect.width())
                            .arg(rect.height())
                            .arg(unit, 0, 'g', 17);
    if (const auto cached = patches_.constFind(key); cached != patches_.constEnd()) return *cached;
    std::optional<QImage> made = redactedImage(image, rect, unit, noise_);
    if (!made) return std::nullopt;
    if (patches_.size() > limit) patches_.clear();
    patches_.insert(key, *made);
    return made;
}

}  // namespace stashwell
