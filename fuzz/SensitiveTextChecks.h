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

#include "MarrowdeckCore/TextTools/SensitivePatterns.h"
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

// The detector searches for addresses, tokens, phone numbers and long runs in
// forms that stay linear on long runs; on short texts, where the plain forms
// are quick, both must find the very same matches.
inline bool linearFormsAgree(std::string_view text) {
    namespace sensitive = marrowdeck::SensitiveText;
    using marrowdeck::Regex;
    using marrowdeck::RegexSpan;
    static const Regex email(R"([A-Z0-9._%+\-]+@[A-Z0-9.\-]+\.[A-Z]{2,})", Regex::caseInsensitive);
    static const Regex jwt(R"(\beyJ[A-Za-z0-9_\-]{8,}\.[A-Za-z0-9_\-]{8,}(?:\.[A-Za-z0-9_\-]*)?)");
    static const Regex phone(R"((?<![\w.])\+?\d[\d \-().]{7,}\d(?![\w.]))");
    static const Regex longRun(R"([A-Za-z0-9_\-+/=]{20,})");
    const auto spans = [](const Regex& regex, std::u16string_view folded) {
        std::vector<RegexSpan> found;
        for (const auto& match : regex.findAll(folded)) found.push_back(match.spans[0]);
        return found;
    };
    const sensitive::FoldedText folded(text);
    const std::u16string& f = folded.text();
    return sensitive::patterns()[0].findAll(f) == spans(email, f) &&
           sensitive::patterns()[8].findAll(f) == spans(jwt, f) &&
           sensitive::phonePattern().findAll(f) == spans(phone, f) &&
           spans(sensitive::longRunPattern(), f) == spans(longRun, f);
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
    if (std::count(masked.begin(), masked.end(), '\n') != std::count(text.begin(), text.end(), '\n'))
        std::abort();

    (void)sensitive::isSecretLabel(text.substr(0, 64));

    if (text.size() <= 512 && !linearFormsAgree(text)) std::abort();
}

}  // namespace fuzzchecks
