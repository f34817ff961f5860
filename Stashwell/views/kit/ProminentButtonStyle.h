#pragma once
// The filled button of a view's main action (the desktop's "suggested
// action"): the accent colour, or the tint given (red for a destructive
// action), white text in the palette's font, rounded, at one of three
// control sizes. A disabled button keeps its shape and fades.
#include <QColor>

class QPushButton;

namespace stashwell {

enum class ControlSize { small, regular, large };

void applyProminentButtonStyle(QPushButton& button, ControlSize size);
void applyProminentButtonStyle(QPushButton& button, ControlSize size, const QColor& tint);

}  // namespace stashwell
