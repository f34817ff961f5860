#pragma once
// The compiled patterns and the look-alike table behind SensitiveText. Each is
// built once per process, on first use, and only read afterwards.
#include <string_view>
#include <unordered_map>
#include <vector>

#include "MarrowdeckCore/Common/Regex.h"

namespace marrowdeck::SensitiveText {

// A pattern that would take quadratic time when many of its starting points
// share one long run of characters, searched in two steps instead: `run`
// finds the first possible start of each such run and consumes the run;
// `anchored` (which begins with \A) then tries the real pattern only there.
// Every later start inside the run can only fail, so the matches are those of
// the single pattern, in linear time.
struct RunAnchoredPattern {
    Regex run;
    Regex anchored;

    std::vector<RegexSpan> findAll(std::u16string_view text) const;
};

// One detector of the table: a plain pattern or a run-anchored one.
struct TablePattern {
    const Regex* plain = nullptr;
    const RunAnchoredPattern* anchored = nullptr;

    std::vector<RegexSpan> findAll(std::u16string_view text) const;
};

// The fourteen detectors in the order their matches are collected.
const std::vector<TablePattern>& patterns();
const RunAnchoredPattern& phonePattern();
const Regex& longRunPattern();
const Regex& keyValuePattern();
const Regex& secretNamePattern();
const Regex& environmentNamePattern();

// Foreign letters and typographic punctuation that read as ASCII, with the
// ASCII character each stands for.
const std::unordered_map<char32_t, char>& lookalikes();

}  // namespace marrowdeck::SensitiveText
