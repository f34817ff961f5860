#pragma once
// Picks a colour from anywhere on the screen: a still picture of the screens
// with a loupe (ColorSamplerOverlay), a click to pick, Escape to cancel. The
// picked colour goes out as `picked` and is confirmed by the heads-up
// display. One sampler at a time. Main thread only.
#include <QColor>
#include <QObject>
#include <memory>
#include <optional>

#include "MarrowdeckCore/TextTools/ColorValue.h"
#include "views/color/ColorHUD.h"

namespace stashwell {

class Clock;
class ColorSamplerOverlay;
class ScreenGrabber;

class ColorPicker : public QObject {
    Q_OBJECT

public:
    ColorPicker(ScreenGrabber& screens, Clock& clock, std::unique_ptr<ColorHUD> hud,
                QObject* parent = nullptr);
    ~ColorPicker() override;

    // Opens the sampler; does nothing while one is open.
    void pick();
    bool hasSampler() const { return sampler_ != nullptr; }
    // The open sampler, none when idle.
    ColorSamplerOverlay* sampler() const { return sampler_.get(); }
    ColorHUD& hud() const { return *hud_; }

    // What the sampler reported (none: cancelled), on a turn of the main
    // loop after it did: the sampler closes, and a colour is passed on and
    // shown.
    void samplerDidSelect(const std::optional<QColor>& color);

    // sRGB components (0…1, beyond that for extended-range colours) as
    // whole components: × 255, halves away from zero, clamped to 0…255.
    static marrowdeck::ColorValue colorValue(double red, double green, double blue);

signals:
    void picked(const marrowdeck::ColorValue& color);

private:
    ScreenGrabber& screens_;
    Clock& clock_;
    std::unique_ptr<ColorHUD> hud_;
    std::unique_ptr<ColorSamplerOverlay> sampler_;
};

}  // namespace stashwell
