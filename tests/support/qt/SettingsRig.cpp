#include "support/qt/SettingsRig.h"

namespace palettetest {

SettingsRig::SettingsRig() = default;

SettingsRig::~SettingsRig() = default;

stashwell::SettingsServices SettingsRig::services() {
    return stashwell::SettingsServices{palette.prefs,
                                       palette.clock,
                                       loginItem,
                                       accessibility,
                                       shortcuts,
                                       desktopApps,
                                       workspace,
                                       dialogs,
                                       upkeep,
                                       capture,
                                       palette.calendar,
                                       googleAuth,
                                       work,
                                       dataFolder,
                                       homeFolder,
                                       updates,
                                       QStringLiteral("1.4.0"),
                                       QStringLiteral("142")};
}

stashwell::PaletteViewServices SettingsRig::viewServices() {
    settings_.emplace(services());
    stashwell::PaletteViewServices viewServices = palette.viewServices();
    viewServices.settings = &*settings_;
    return viewServices;
}

}  // namespace palettetest
