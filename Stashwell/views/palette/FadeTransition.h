#pragma once
// The opacity transition with which banners, pills and the footer's toast
// enter and leave. A widget has at most one running: a new one replaces it.
// With a duration of 0 the end state is set at once (what tests use).
#include <functional>

class QWidget;

namespace stashwell {

// Shows the widget and raises its opacity from 0 to 1.
void fadeIn(QWidget& widget, int milliseconds);
// Lowers the widget's opacity to 0, then hides it and calls done.
void fadeOut(QWidget& widget, int milliseconds, std::function<void()> done = {});
// Whether a transition is running on the widget.
bool isFading(const QWidget& widget);

// The views' default duration, close to the desktop's own short animations.
inline constexpr int defaultFadeMilliseconds = 250;

}  // namespace stashwell
