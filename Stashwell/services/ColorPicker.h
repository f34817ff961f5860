#pragma once
// Picks a colour from the screen and shows it in a small heads-up display.
// Stand-in of the capture subsystem: holds only what the shell needs for now
// (the toolkit's colour dialog, whose screen picker samples any pixel).
#include <QObject>
#include <QPointer>
#include <memory>

#include "MarrowdeckCore/TextTools/ColorValue.h"
#include "services/ColorHUD.h"

class QColorDialog;

namespace stashwell {

class ColorPicker : public QObject {
    Q_OBJECT

public:
    explicit ColorPicker(std::unique_ptr<ColorHUD> hud, QObject* parent = nullptr);
    ~ColorPicker() override;

    // Does nothing while a sampler is open.
    void pick();
    bool hasSampler() const { return !sampler_.isNull(); }
    // Delivers a picked colour as the sampler would.
    void deliver(const marrowdeck::ColorValue& color);

signals:
    void picked(const marrowdeck::ColorValue& color);

private:
    std::unique_ptr<ColorHUD> hud_;
    QPointer<QColorDialog> sampler_;
};

}  // namespace stashwell
