#pragma once
// A box blur over a buffer of float pixels with any number of channels,
// the edge pixels continued outward as if the picture went on without
// limit. Used by the redaction filter and by the soft shadows of marks.
#include <vector>

namespace stashwell {

// One pass along rows and one along columns, each averaging 2 × radius + 1
// pixels.
void boxBlur(std::vector<float>& data, int width, int height, int channels, int radius);

}  // namespace stashwell
