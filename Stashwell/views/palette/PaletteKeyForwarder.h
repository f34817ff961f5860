#pragma once
// Hands every key pressed in a widget to the palette model's key handling
// before the widget sees it: keys the model takes (Ctrl+Return in a form,
// Escape, the transform panel's Ctrl shortcuts) never reach the widget, the
// rest are typed as usual.
#include <QObject>

#include "palette/PaletteKeyEvent.h"

namespace stashwell {

class PaletteModel;

class PaletteKeyForwarder : public QObject {
    Q_OBJECT

public:
    // `focus` tells the model what kind of text the watched widgets are.
    PaletteKeyForwarder(PaletteModel& model, KeyFocus focus, QObject* parent = nullptr);

    // Watches `widget`'s key presses from now on.
    void watch(QObject& widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PaletteModel& model_;
    KeyFocus focus_;
};

}  // namespace stashwell
