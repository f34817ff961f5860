#pragma once
// Hands every key pressed in a widget to the palette's key handling before
// the widget sees it: keys the palette takes (Ctrl+Return in a form, Escape,
// the transform panel's Ctrl shortcuts) never reach the widget, the rest are
// typed as usual.
#include <QObject>

#include <functional>

#include "palette/PaletteKeyEvent.h"

namespace stashwell {

// The palette's key handling (the palette model's, in the app): true when
// it took the key.
using PaletteKeys = std::function<bool(const PaletteKeyEvent&)>;

class PaletteKeyForwarder : public QObject {
    Q_OBJECT

public:
    // `focus` tells the key handling what kind of text the watched widgets are.
    PaletteKeyForwarder(PaletteKeys keys, KeyFocus focus, QObject* parent = nullptr);

    // Watches `widget`'s key presses from now on.
    void watch(QObject& widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PaletteKeys keys_;
    KeyFocus focus_;
};

}  // namespace stashwell
