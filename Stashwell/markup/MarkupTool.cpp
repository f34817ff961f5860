#include "markup/MarkupTool.h"

namespace stashwell {

std::optional<MarkupTool> markupToolForKeyLetter(const QString& letter) {
    if (letter.size() != 1) return std::nullopt;
    switch (letter.at(0).toLower().unicode()) {
        case 'v':
            return MarkupTool::select;
        case 'a':
            return MarkupTool::arrow;
        case 'r':
            return MarkupTool::box;
        case 't':
            return MarkupTool::text;
        case 'n':
            return MarkupTool::number;
        case 'b':
            return MarkupTool::blur;
        case 'h':
            return MarkupTool::highlight;
        case 'c':
            return MarkupTool::crop;
        default:
            return std::nullopt;
    }
}

std::optional<MarkupColor> markupColorFromRawValue(int raw) {
    if (raw < 0 || raw > 5) return std::nullopt;
    return static_cast<MarkupColor>(raw);
}

}  // namespace stashwell
