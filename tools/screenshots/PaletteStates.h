#pragma once
// The states of the palette the screenshots show, each a name and the steps
// that bring a fresh in-memory palette into it. Add a state by adding a row.
#include <QList>
#include <QString>
#include <functional>

class QWidget;

namespace palettetest {
struct PaletteFixture;
}

namespace screenshots {

struct PaletteState {
    QString name;
    std::function<void(palettetest::PaletteFixture&)> setUp;
    // What a person does once the panel shows (opening a menu), if
    // anything; given the panel.
    std::function<void(QWidget&)> arrange = {};
};

QList<PaletteState> paletteStates();

// The applications the states' items come from: the desktop-file id the
// desktop names them by (and their icon's name in the icon theme) and the
// name it shows.
struct ScreenshotApp {
    QString desktopID;
    QString name;
};

const QList<ScreenshotApp>& screenshotApps();

}  // namespace screenshots
