#pragma once
// The pixellated patches that a document's blur marks show, kept by
// rectangle and unit: redacting a region is costly and a frame shows the
// same regions again. Main thread only.
#include <QHash>
#include <QImage>
#include <QRect>
#include <QString>

#include <functional>
#include <optional>

namespace stashwell {

class RedactionCache {
public:
    // The cache is emptied when it holds more than this many patches and
    // another is to be added.
    static constexpr int limit = 64;

    // The redacted copy of `rect` (whole pixels, inside `image`) with blocks
    // for `unit`; none when the region is empty or outside the image.
    // `image` is the same screenshot on every call.
    std::optional<QImage> patch(const QImage& image, const QRect& rect, double unit);
    int size() const { return int(patches_.size()); }
    // The noise of the redaction, numbers in [0, 1]; the system's random
    // source when unset. Tests set a fixed one. Forgets every patch.
    void setNoise(std::function<double()> noise);

private:
    QHash<QString, QImage> patches_;
    std::function<double()> noise_;
};

}  // namespace stashwell
