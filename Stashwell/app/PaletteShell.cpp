#include "app/PaletteShell.h"

#include "palette/PaletteModel.h"
#include "views/panel/PanelController.h"

namespace stashwell {

PaletteShell::PaletteShell(PaletteModel& model, PanelController& panel) : model_(model), panel_(panel) {}

void PaletteShell::showNotice(const QString& text) { model_.status().showToast(text); }

void PaletteShell::showFailure(const QString& text) { model_.status().showToast(text, ToastKind::failure); }

void PaletteShell::show() { panel_.show(); }

void PaletteShell::hide(const QString& reason, std::function<void()> completion) {
    panel_.hide(reason, std::move(completion));
}

bool PaletteShell::isVisible() const { return panel_.isVisible(); }

std::optional<RunningApplication> PaletteShell::previousApp() const { return panel_.previousApp(); }

void PaletteShell::rememberPosition(double x, double y) { panel_.rememberPosition(x, y); }

void PaletteShell::resetPosition() { panel_.resetPosition(); }

void PaletteShell::applyAppearance() { panel_.applyAppearance(); }

void PaletteShell::openSettings(std::optional<SettingsSection> section) { model_.openSettings(section); }

void PaletteShell::showOnboarding() { model_.showOnboarding(); }

void PaletteShell::showPastingHelp() { model_.showOnboardingAt(OnboardingTour::permissionStep); }

void PaletteShell::openMarkup(const marrowdeck::ClipboardItem& item) { model_.markupSession().open(item); }

void PaletteShell::screenshotThumbnailTurnedOff() { model_.status().setScreenshotThumbnailOn(false); }

void PaletteShell::screenshotSetupChanged() { model_.search().reload(true); }

}  // namespace stashwell
