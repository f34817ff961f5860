#include "services/ColorPicker.h"

#include <QApplication>

#include <algorithm>
#include <cmath>

#include "foundation/Log.h"
#include "platform/Clock.h"
#include "platform/ScreenGrabber.h"
#include "services/ColorSamplerOverlay.h"

namespace stashwell {

namespace {

int component(double value) { return int(std::clamp(std::round(value * 255.0), 0.0, 255.0)); }

}  // namespace

ColorPicker::ColorPicker(ScreenGrabber& screens, Clock& clock, std::unique_ptr<ColorHUD> hud, QObject* parent)
    : QObject(parent), screens_(screens), clock_(clock), hud_(std::move(hud)) {}

ColorPicker::~ColorPicker() = default;

marrowdeck::ColorValue ColorPicker::colorValue(double red, double green, double blue) {
    return {component(red), component(green), component(blue)};
}

void ColorPicker::pick() {
    if (sampler_) return;
    Result<ScreenGrab> grab = screens_.grab();
    if (!grab) {
        logWarning(logColor,
                   QStringLiteral("couldn't read the screen to pick a color: ") + grab.error().reason);
        return;
    }
    sampler_ = std::make_unique<ColorSamplerOverlay>(std::move(*grab));
    // The sampler reports from inside its own event handling; the answer is
    // taken on a later turn, when the sampler can go.
    connect(sampler_.get(), &ColorSamplerOverlay::sampled, this,
            [this](const QColor& color) { clock_.post(this, [this, color] { samplerDidSelect(color); }); });
    connect(sampler_.get(), &ColorSamplerOverlay::cancelled, this,
            [this] { clock_.post(this, [this] { samplerDidSelect(std::nullopt); }); });
    if (!sampler_->open()) {
        logWarning(logColor, QStringLiteral("couldn't take the keyboard and pointer to pick a color: another "
                                            "program holds them"));
        QApplication::beep();
        sampler_->close();  // reports the pick as cancelled
    }
}

void ColorPicker::samplerDidSelect(const std::optional<QColor>& color) {
    sampler_.reset();  // also when nothing was picked: the next pick opens a new sampler
    if (!color || !color->isValid()) return;
    const QColor srgb = color->toRgb();  // any other model (and extended range) as sRGB
    const marrowdeck::ColorValue value = colorValue(srgb.redF(), srgb.greenF(), srgb.blueF());
    emit picked(value);
    hud_->show(value);
}

}  // namespace stashwell
