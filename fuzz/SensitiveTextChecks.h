#pragma once
// What every answer of the sensitive-text detector must satisfy, for any
// bytes: ranges inside the text, ascending, apart from each other and on
// character starts; masking that keeps the number of lines. Shared by the
// fuzz target and the test that replays its saved inputs; a failed check
// aborts.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include <unicode/utf8.h>

#include "MarrowdeckCore/TextTools/SensitiveText.h"

namespace fuzzchecks {

// Where code points (or invalid sequences, which stand for one each) begin.
inline std::vector<bool> codePointStarts(std::string_view text) {
    std::vector<bool> starts(text.size() + 1, false);
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    std::size_t offset = 0;
    while (true) {
        starts[offset] = true;
        if (offset == text.size()) break;
        UChar32 c;
        U8_NEXT(bytes, offset, text.size(), c);
    }
    return starts;
}

inline void checkSensitiveText(std::string_view text) {
    namespace sensitive = marrowdeck::SensitiveText;
    const std::vector<bool> starts = codePointStarts(text);
    std::size_t previousEnd = 0;
    bool first = true;
    for (const sensitive::Range& range : sensitive::sensitiveRanges(text)) {
        if (range.start >= range.end || range.end > text.size()) std::abort();
        if (!first && range.start <= previousEnd) std::abort();
        if (!starts[range.start] || !starts[range.end]) std::abort();
        previousEnd = range.end;
        first = false;
    }

    const std::string masked = sensitive::redact(text);
    if (std::count(masked.begin(), masked.end(), '\n') != std::count(text.begin(), text.end(), '\n')) std::abort();

    (void)sensitive::isSecretLabel(text.substr(0, 64));
}

}  // namespace fuzzchecks
