#include "views/markup/PaletteMarkupHost.h"

#include "foundation/PreferenceKeys.h"
#include "foundation/Preferences.h"
#include "palette/PaletteModel.h"

namespace stashwell {

PaletteMarkupHost::PaletteMarkupHost(PaletteModel& model, QObject* parent)
    : MarkupEditorHost(parent), model_(model) {
    connect(&model_, &PaletteModel::accessibilityTrustedChanged, this, &MarkupEditorHost::pasteOfferChanged);
    connect(&model_, &PaletteModel::targetAppChanged, this, &MarkupEditorHost::pasteOfferChanged);
    connect(&model_.preferences(), &Preferences::changed, this, [this](const QString& key) {
        if (key == pref::autoPaste.key) emit pasteOfferChanged();
    });
}

void PaletteMarkupHost::closeEditor() { model_.closeMarkup(); }

void PaletteMarkupHost::finish(bool paste) { model_.finishMarkup(paste); }

bool PaletteMarkupHost::pasteOffered() const {
    return model_.accessibilityTrusted() && model_.preferences().get(pref::autoPaste);
}

std::optional<QString> PaletteMarkupHost::pasteTargetName() const { return model_.targetAppName(); }

const Clock& PaletteMarkupHost::clock() const { return model_.clock(); }

void PaletteMarkupHost::panelMoved(QPoint origin) { model_.send(command::PanelMoved{QPointF(origin)}); }

void PaletteMarkupHost::resetPanelPosition() { model_.send(command::ResetPanelPosition{}); }

}  // namespace stashwell
