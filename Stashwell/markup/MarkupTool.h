#pragma once
// The markup editor's vocabulary: its tools, the six mark colours, the three
// mark sizes and the three border colours, with the keys and raw values that
// choose them.
#include <QColor>
#include <QList>
#include <QString>

#include <optional>

namespace stashwell {

enum class MarkupTool { select, arrow, box, text, number, blur, highlight, crop };

// Every tool, in the order of the editor's tool bar.
const QList<MarkupTool>& allMarkupTools();
// "select", "arrow", … : the tool's name, also its identity in lists.
QString markupToolRawValue(MarkupTool tool);
std::optional<MarkupTool> markupToolFromRawValue(const QString& raw);
// V, A, R, T, N, B, H, C: the upper-case letter that picks the tool.
QChar markupToolKeyLetter(MarkupTool tool);
// The tool whose key letter in lower case is exactly `letter`: "r" gives the
// box; "R", "x" or "rr" give none. Callers pass the typed key lower-cased.
std::optional<MarkupTool> markupToolForKeyLetter(const QString& letter);

enum class MarkupColor { red, yellow, green, blue, black, white };

const QList<MarkupColor>& allMarkupColors();
// None outside 0…5; the digit keys 1…6 give 0…5.
std::optional<MarkupColor> markupColorFromRawValue(int raw);
// The colour a mark is drawn in: opaque sRGB.
QColor markupColorValue(MarkupColor color);
// Yellow and white: text and badges on them get dark contrast.
bool markupColorIsLight(MarkupColor color);

enum class MarkSize { small, medium, large };

const QList<MarkSize>& allMarkSizes();
// None outside 0…2.
std::optional<MarkSize> markSizeFromRawValue(int raw);

// The colour of the border that can frame the exported image.
enum class BorderStyle { white, dark, accent };

const QList<BorderStyle>& allBorderStyles();
// None outside 0…2.
std::optional<BorderStyle> borderStyleFromRawValue(int raw);
QColor borderStyleColor(BorderStyle style);

}  // namespace stashwell
