#pragma once
// The small display that confirms a picked colour next to the pointer: a
// window that takes neither focus nor clicks, above everything, which stays
// for 1.6 s after the last pick and then fades out over 0.25 s. The window
// is made on the first show and kept. Main thread only.
#include <QPoint>
#include <QRect>
#include <QSize>

#include <memory>
#include <optional>
#include <vector>

#include "MarrowdeckCore/TextTools/ColorValue.h"

class QWidget;

namespace stashwell {

class Clock;
class ColorHUDView;
class ScheduledWork;

class ColorHUD {
public:
    static constexpr QSize size{168, 44};
    // The display's left edge lies this far right of the pointer, its top
    // edge this far below.
    static constexpr QPoint pointerOffset{18, 14};
    // The least distance kept from the edges of the screen's usable area.
    static constexpr int edgeMargin = 8;
    static constexpr double visibleSeconds = 1.6;
    static constexpr double fadeSeconds = 0.25;
    static constexpr double fadeStepSeconds = 1.0 / 60;

    struct ScreenArea {
        QRect frame;    // the whole screen
        QRect visible;  // without panels and docks
    };

    explicit ColorHUD(Clock& clock);
    ~ColorHUD();

    void show(const marrowdeck::ColorValue& color);

    // Where the display goes for the pointer: beside it, kept inside the
    // usable area of the first screen that holds the pointer (else of the
    // main screen; with neither, where the pointer puts it).
    static QPoint origin(QPoint pointer, const std::vector<ScreenArea>& screens,
                         const std::optional<ScreenArea>& mainScreen);

    // The display's window, none before the first show.
    QWidget* panel() const { return panel_.get(); }
    // What it shows now, none before the first show.
    ColorHUDView* view() const { return view_; }

private:
    void fadeOut();

    Clock& clock_;
    std::unique_ptr<QWidget> panel_;
    ColorHUDView* view_ = nullptr;
    std::unique_ptr<ScheduledWork> hideWork_;
    std::unique_ptr<ScheduledWork> fadeWork_;
};

}  // namespace stashwell
