#include "support/qt/SettingsRig.h"

#include "views/markup/MarkupGuide.h"

namespace palettetest {

SettingsRig::SettingsRig() = default;

SettingsRig::~SettingsRig() = default;

stashwell::SettingsServices SettingsRig::services() {
    stashwell::SettingsServices settings{palette.prefs,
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
    // The guide shows the markup's how-to, as the application hands it over.
    settings.markupGuide = [](QWidget* parent) { return new stashwell::MarkupGuide(4, parent); };
    settings.measureUsage = measureUsage;
    return settings;
}

stashwell::PaletteViewServices SettingsRig::viewServices() {
    settings_.emplace(services());
    stashwell::PaletteViewServices viewServices = palette.viewServices();
    viewServices.settings = &*settings_;
    return viewServices;
}

}  // namespace palettetest
