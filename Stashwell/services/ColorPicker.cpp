#include "services/ColorPicker.h"

#include <QColorDialog>

namespace stashwell {

ColorPicker::ColorPicker(std::unique_ptr<ColorHUD> hud, QObject* parent)
    : QObject(parent), hud_(std::move(hud)) {}

ColorPicker::~ColorPicker() { delete sampler_; }

void ColorPicker::pick() {
    if (sampler_) return;
    auto* dialog = new QColorDialog;
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(QStringLiteral("Pick a Color"));
    connect(dialog, &QColorDialog::colorSelected, this,
            [this](const QColor& c) { deliver(marrowdeck::ColorValue(c.red(), c.green(), c.blue())); });
    sampler_ = dialog;
    dialog->show();
}

void ColorPicker::deliver(const marrowdeck::ColorValue& color) {
    if (hud_) hud_->show(color);
    emit picked(color);
}

}  // namespace stashwell
