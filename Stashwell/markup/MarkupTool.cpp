/*
 * Maps the editor's enums to and from names, key letters, raw numbers and colours. Tools are
 * looked up by running the forward mapping over the full list, so each name and letter is written
 * once. Colours, sizes and border styles are read from numbers by a range check and a cast, which
 * ties their raw values to the order of the enumerators.
 */
#include "markup/MarkupTool.h"

namespace stashwell {

namespace {

// `count` must be the number of enumerators, and these must run from 0 without gaps. The check
// comes before the cast, so a number from outside never becomes a value that the switches do not
// handle.
template <typename Enum>
std::optional<Enum> fromRaw(int raw, int count) {
    if (raw < 0 || raw >= count) return std::nullopt;
    return static_cast<Enum>(raw);
}

}  // namespace

// Both tool lookups search this list, so a tool missing here could not be found by name or key.
// The list is built on the first call and the reference stays valid afterwards.
const QList<MarkupTool>& allMarkupTools() {
    static const QList<MarkupTool> tools = {MarkupTool::select,    MarkupTool::arrow,  MarkupTool::box,
                                            MarkupTool::text,      MarkupTool::number, MarkupTool::blur,
                                            MarkupTool::highlight, MarkupTool::crop};
    return tools;
}

QString markupToolRawValue(MarkupTool tool) {
    switch (tool) {
        case MarkupTool::select:
            return QStringLiteral("select");
        case MarkupTool::arrow:
            return QStringLiteral("arrow");
        case MarkupTool::box:
            return QStringLiteral("box");
        case MarkupTool::text:
            return QStringLiteral("text");
        case MarkupTool::number:
            return QStringLiteral("number");
        case MarkupTool::blur:
            return QStringLiteral("blur");
        case MarkupTool::highlight:
            return QStringLiteral("highlight");
        case MarkupTool::crop:
            return QStringLiteral("crop");
    }
    return {};
}

// The comparison is case-sensitive: "arrow" is found, "Arrow" is not.
std::optional<MarkupTool> markupToolFromRawValue(const QString& raw) {
    for (MarkupTool tool : allMarkupTools())
        if (markupToolRawValue(tool) == raw) return tool;
    return std::nullopt;
}

// The letters must differ from one another, since the lookup returns the first match. The box has
// R because B picks the blur.
QChar markupToolKeyLetter(MarkupTool tool) {
    switch (tool) {
        case MarkupTool::select:
            return u'V';
        case MarkupTool::arrow:
            return u'A';
        case MarkupTool::box:
            return u'R';
        case MarkupTool::text:
            return u'T';
        case MarkupTool::number:
            return u'N';
        case MarkupTool::blur:
            return u'B';
        case MarkupTool::highlight:
            return u'H';
        case MarkupTool::crop:
            return u'C';
    }
    return {};
}

// The tool's letter is lowered but `letter` is not. An empty string matches nothing, as the other
// side has one character.
std::optional<MarkupTool> markupToolForKeyLetter(const QString& letter) {
    for (MarkupTool tool : allMarkupTools())
        if (QString(markupToolKeyLetter(tool).toLower()) == letter) return tool;
    return std::nullopt;
}

const QList<MarkupColor>& allMarkupColors() {
    static const QList<MarkupColor> colors = {MarkupColor::red,  MarkupColor::yellow, MarkupColor::green,
                                              MarkupColor::blue, MarkupColor::black,  MarkupColor::white};
    return colors;
}

// The 6 must follow the enum when a colour is added: now 5 gives white and 6 gives none.
std::optional<MarkupColor> markupColorFromRawValue(int raw) { return fromRaw<MarkupColor>(raw, 6); }

// Black is a little lighter than pure black, about 0.08 * 255 = 20 in red and green. A value
// outside the enum gives an invalid QColor.
QColor markupColorValue(MarkupColor color) {
    switch (color) {
        case MarkupColor::red:
            return QColor::fromRgbF(1.0f, 0.23f, 0.19f);
        case MarkupColor::yellow:
            return QColor::fromRgbF(1.0f, 0.8f, 0.0f);
        case MarkupColor::green:
            return QColor::fromRgbF(0.2f, 0.78f, 0.35f);
        case MarkupColor::blue:
            return QColor::fromRgbF(0.0f, 0.48f, 1.0f);
        case MarkupColor::black:
            return QColor::fromRgbF(0.08f, 0.08f, 0.09f);
        case MarkupColor::white:
            return QColor(Qt::white);
    }
    return {};
}

// A fixed choice, not computed from the colour's value: a new light colour has to be added here
// too.
bool markupColorIsLight(MarkupColor color) {
    return color == MarkupColor::yellow || color == MarkupColor::white;
}

const QList<MarkSize>& allMarkSizes() {
    static const QList<MarkSize> sizes = {MarkSize::small, MarkSize::medium, MarkSize::large};
    return sizes;
}

std::optional<MarkSize> markSizeFromRawValue(int raw) { return fromRaw<MarkSize>(raw, 3); }

const QList<BorderStyle>& allBorderStyles() {
    static const QList<BorderStyle> styles = {BorderStyle::white, BorderStyle::dark, BorderStyle::accent};
    return styles;
}

// The raw values follow the enum's order: 0 is white, 1 dark and 2 accent, so reordering it
// changes what a stored number means.
std::optional<BorderStyle> borderStyleFromRawValue(int raw) { return fromRaw<BorderStyle>(raw, 3); }

// Each colour is opaque, and must stay so: MarkupPicture::renderImage uses a format without alpha
// for an opaque screenshot and counts on the border to cover its pixels.
QColor borderStyleColor(BorderStyle style) {
    switch (style) {
        case BorderStyle::white:
            return QColor(Qt::white);
        case BorderStyle::dark:
            return QColor::fromRgbF(0.11f, 0.11f, 0.13f);
        case BorderStyle::accent:
            return QColor::fromRgbF(0.33f, 0.42f, 0.98f);
    }
    return {};
}

}  // namespace stashwell
