// The full-panel overlays that no row opens (settings, the welcome tour and
// its video, the weekly recap), the generic close, and the keys of the
// detail pane's inline text editor (its pending edit is the TextEditDraft).
#include "foundation/Preferences.h"
#include "palette/PaletteModel.h"
#include "palette/PaletteShortcuts.h"

namespace stashwell {

void PaletteModel::openSettings(std::optional<SettingsSection> section) {
    if (section) settings_.setSection(*section);
    transformPanel_.card().setState(std::nullopt);
    setOverlay(PaletteOverlay::settings);
}

void PaletteModel::showOnboarding() { showOnboardingAt(0); }

void PaletteModel::showOnboardingAt(int step) {
    onboarding_.setResumesAtNextShow(false);
    onboarding_.setStep(step);
    setOverlay(PaletteOverlay::onboarding);
}

void PaletteModel::showVideo() {
    onboarding_.setVideoReturnsToTour(overlay_ == PaletteOverlay::onboarding);
    setOverlay(PaletteOverlay::video);
}

void PaletteModel::leaveVideo() {
    if (onboarding_.videoReturnsToTour())
        setOverlay(PaletteOverlay::onboarding);
    else
        closeOverlay();
}

void PaletteModel::closeOverlay() {
    setOverlay(std::nullopt);
    bumpSearchFocus();
    search_.reload(false);
}

void PaletteModel::nextOnboardingStep() {
    if (!onboarding_.advance()) skipOnboarding();
}

void PaletteModel::skipOnboarding() {
    onboarding_.setResumesAtNextShow(false);
    preferences_.set(pref::hasSeenWelcome, true);
    closeOverlay();
}

// --- Inline text edit ------------------------------------------------------------------

bool PaletteModel::handleTextEditorKey(const PaletteKeyEvent& event) {
    if (event.key == PaletteKey::escape) {
        textEditDraft_.commit();
        bumpSearchFocus();
        return true;
    }
    if (isShortcut(event, PaletteShortcut::saveText)) {
        // The toast says what became of the edit: a refused write has
        // already said so, and an emptied text is not saved.
        switch (textEditDraft_.commit()) {
            case TextEditDraft::Outcome::nothingPending:
            case TextEditDraft::Outcome::saved:
                status_.showToast(QStringLiteral("Saved"));
                break;
            case TextEditDraft::Outcome::emptied:
                status_.showToast(QStringLiteral("Not saved: the text can't be empty"), ToastKind::failure);
                break;
            case TextEditDraft::Outcome::failed:
            case TextEditDraft::Outcome::itemGone:
                break;
        }
        return true;
    }
    if (isShortcut(event, PaletteShortcut::hide)) {
        textEditDraft_.commit();
        send(command::Hide{});
        return true;
    }
    return false;
}

// --- Weekly recap ------------------------------------------------------------------------

void PaletteModel::connectRecap() {
    connect(&recap_, &RecapState::openRequested, this, [this] { setOverlay(PaletteOverlay::recap); });
    connect(&recap_, &RecapState::closeRequested, this, [this] {
        setOverlay(std::nullopt);
        bumpSearchFocus();
    });
    connect(&recap_, &RecapState::saveFailed, this,
            [this](const QString& text) { status_.showToast(text, ToastKind::failure); });
}

}  // namespace stashwell
