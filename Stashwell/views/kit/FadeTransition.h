#pragma once
// The opacity transition with which banners, pills and the footer's toast
// enter and leave, optionally combined with a scale about the widget's
// centre and a move along the vertical. A widget has at most one running: a
// new one replaces it. With a duration of 0 the end state is set at once
// (what tests use).
#include <functional>

class QWidget;

namespace stashwell {

// Where a widget enters from, or leaves to, besides full transparency: its
// scale about its centre and its offset downwards in points.
struct FadeFrom {
    double scale = 1;
    double drop = 0;
};

// Shows the widget and raises its opacity from 0 to 1, growing and rising
// from `from` to its own size and place.
void fadeIn(QWidget& widget, int milliseconds, FadeFrom from = {});
// Lowers the widget's opacity to 0, moving it to `to`, then hides it and
// calls done. A widget that leaves gives up the keyboard focus at once:
// keys typed while it fades must not reach it.
void fadeOut(QWidget& widget, int milliseconds, std::function<void()> done = {}, FadeFrom to = {});
// Whether a transition is running on the widget.
bool isFading(const QWidget& widget);

// How the widget is drawn now: opacity 1, scale 1 and no drop when no
// transition runs. A transition starts at its first frame at once, so a test
// reads the start without waiting.
struct FadeState {
    double opacity = 1;
    double scale = 1;
    double drop = 0;
};
FadeState fadeState(const QWidget& widget);

// The views' default duration, close to the desktop's own short animations.
inline constexpr int defaultFadeMilliseconds = 250;

}  // namespace stashwell
