#pragma once
// The markup editor's tools and colours, and the keys that choose them.
#include <QString>

#include <optional>

namespace stashwell {

enum class MarkupTool { select, arrow, box, text, number, blur, highlight, crop };

// V, A, R, T, N, B, H, C in any case, in the order of the tools.
std::optional<MarkupTool> markupToolForKeyLetter(const QString& letter);

enum class MarkupColor { red, yellow, green, blue, black, white };

// None outside 0…5.
std::optional<MarkupColor> markupColorFromRawValue(int raw);

}  // namespace stashwell
