// What the actions panel offers with no row selected, and what every kind's
// list shares.
#include "palette/RowActions.h"

namespace stashwell::rowactions {

QString targetAppTitle(const PaletteModel& model) {
    return model.status().targetAppName().value_or(QStringLiteral("Active App"));
}

QList<PaletteAction> forSelection(PaletteModel& model, const ImageStore& images) {
    const std::optional<int> index = model.search().selectedIndex();
    if (!index) return forApplication(model);
    const PaletteRow& row = model.search().rows()[*index];
    if (const auto* summary = row.folder()) return forFolder(model, *summary);
    if (const auto* saved = row.saved()) return forSavedItem(model, *saved);
    return forItem(model, images, *row.item());
}

QList<PaletteAction> forApplication(PaletteModel& model) {
    const QString section = QStringLiteral("Stashwell");
    return {
        {QStringLiteral("settings"),
         QStringLiteral("Open Settings"),
         QStringLiteral("gearshape"),
         section,
         PaletteShortcut::settings,
         {},
         false,
         [self = QPointer<PaletteModel>(&model)] {
             if (self) self->openSettings();  // the section shown last
         }},
        {QStringLiteral("pick-color"),
         QStringLiteral("Pick Color from Screen"),
         QStringLiteral("eyedropper"),
         section,
         {},
         QStringLiteral("color colour hex eyedropper picker brand"),
         false,
         sending(model, command::PickColor{})},
    };
}

}  // namespace stashwell::rowactions
