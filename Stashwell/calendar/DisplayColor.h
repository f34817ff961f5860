#pragma once
// A colour to draw a calendar or an event with: an sRGB colour, or one of the
// desktop's named colours resolved when drawn. Compared by value.
#include <QColor>
#include <QHashFunctions>

#include <variant>

namespace stashwell {

enum class SystemColor { blue };

struct DisplayColor {
    std::variant<QColor, SystemColor> value = SystemColor::blue;

    static DisplayColor rgb(const QColor& color) { return DisplayColor{color}; }
    static DisplayColor system(SystemColor color) { return DisplayColor{color}; }

    bool operator==(const DisplayColor&) const = default;
};

inline size_t qHash(const DisplayColor& color, size_t seed = 0) {
    if (const QColor* rgb = std::get_if<QColor>(&color.value))
        return qHashMulti(seed, 0, rgb->rgba64().toArgb32());
    return qHashMulti(seed, 1, int(std::get<SystemColor>(color.value)));
}

}  // namespace stashwell
