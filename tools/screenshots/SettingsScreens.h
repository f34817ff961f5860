#pragma once
// The settings pages the screenshots show, each a name and the steps that
// bring a fresh rig of the settings' services into it. Add one by adding a row.
#include <QList>
#include <QString>
#include <functional>

class QWidget;

namespace palettetest {
struct SettingsRig;
}

namespace screenshots {

struct SettingsScreen {
    QString name;
    std::function<void(palettetest::SettingsRig&)> setUp;
    // What a person does on the page once it shows (opening a row), if
    // anything; given the panel.
    std::function<void(QWidget&)> arrange = {};
};

QList<SettingsScreen> settingsScreens();

}  // namespace screenshots
