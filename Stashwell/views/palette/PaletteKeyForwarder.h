#pragma once
// Hands every key pressed in a widget to the palette's key handling
// before the widget sees it: keys the model takes (Ctrl+Return in a form,
// Escape, the transform panel's Ctrl shortcuts) never reach the widget, the
// rest are typed as usual. The key handling is the palette model's, seen
// through the one operation this needs.
#include <QObject>

#include "palette/PaletteKeyEvent.h"
#include "palette/PaletteKeyHandler.h"

namespace stashwell {

class PaletteKeyForwarder : public QObject {
    Q_OBJECT

public:
    // `focus` tells the key handling what kind of text the watched widgets are.
    PaletteKeyForwarder(PaletteKeyHandler& keys, KeyFocus focus, QObject* parent = nullptr);

    // Watches `widget`'s key presses from now on.
    void watch(QObject& widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PaletteKeyHandler& keys_;
    KeyFocus focus_;
};

}  // namespace stashwell
