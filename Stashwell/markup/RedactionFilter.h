#pragma once
// The look of a blurred region: the region box-blurred, pixellated into blocks
// and covered with faint grey noise, block by block, so that no text in it
// can be read back. Used by the markup editor's blur marks and by the
// sensitive-text redactor. Pure; safe on any thread.
#include <QImage>
#include <QRect>

#include <functional>
#include <optional>

namespace stashwell {

// The block size (also the blur radius) for a region of w × h pixels drawn at
// `scale`: max(8, half the shorter side, 4 × scale).
double redactionStrength(int width, int height, double scale);

// A patch of exactly `rect`'s size (pixels, origin at the top left of
// `image`) showing that region redacted; none when the region is empty or
// lies outside the image. The caller draws it over the region. `noise` gives
// numbers in [0, 1]; by default the system's random source.
std::optional<QImage> redactedImage(const QImage& image, const QRect& rect, double scale,
                                    const std::function<double()>& noise = {});

}  // namespace stashwell
