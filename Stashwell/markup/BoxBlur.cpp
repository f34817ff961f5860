#include "markup/BoxBlur.h"

#include <algorithm>
#include <cstddef>

namespace stashwell {

namespace {

void pass(std::vector<float>& data, int width, int height, int channels, int radius, bool horizontal) {
    const int length = horizontal ? width : height;
    const int lines = horizontal ? height : width;
    std::vector<float> line(size_t(length) * channels);
    std::vector<float> sum(static_cast<size_t>(channels));
    const float norm = 1.0f / float(2 * radius + 1);
    for (int l = 0; l < lines; ++l) {
        const auto at = [&](int i) -> float* {
            i = std::clamp(i, 0, length - 1);
            const size_t index = horizontal ? size_t(l) * width + i : size_t(i) * width + l;
            return &data[index * channels];
        };
        std::fill(sum.begin(), sum.end(), 0.0f);
        for (int i = -radius; i <= radius; ++i)
            for (int c = 0; c < channels; ++c) sum[c] += at(i)[c];
        for (int i = 0; i < length; ++i) {
            for (int c = 0; c < channels; ++c) line[size_t(i) * channels + c] = sum[c] * norm;
            const float* out = at(i - radius);
            const float* in = at(i + radius + 1);
            for (int c = 0; c < channels; ++c) sum[c] += in[c] - out[c];
        }
        for (int i = 0; i < length; ++i)
            for (int c = 0; c < channels; ++c) at(i)[c] = line[size_t(i) * channels + c];
    }
}

}  // namespace

void boxBlur(std::vector<float>& data, int width, int height, int channels, int radius) {
    if (width <= 0 || height <= 0 || radius <= 0) return;
    pass(data, width, height, channels, radius, true);
    pass(data, width, height, channels, radius, false);
}

}  // namespace stashwell
