// What the markup session asks of the palette model.
#include "palette/PaletteForMarkup.h"
#include "palette/PaletteModel.h"

namespace stashwell {

void PaletteForMarkup::showFailure(const QString& text) {
    model_.status().showToast(text, ToastKind::failure);
}

void PaletteForMarkup::settlePendingEdit() { model_.textEditDraft().commit(); }

void PaletteForMarkup::showEditor(bool shown) {
    model_.setOverlay(shown ? std::optional<PaletteOverlay>(PaletteOverlay::markup) : std::nullopt);
}

void PaletteForMarkup::focusSearchField() { model_.bumpSearchFocus(); }

void PaletteForMarkup::send(const PaletteCommand& command) { model_.send(command); }

bool PaletteForMarkup::pastingAllowed() const { return model_.status().accessibilityTrusted(); }

std::optional<QString> PaletteForMarkup::targetAppName() const { return model_.status().targetAppName(); }

}  // namespace stashwell
