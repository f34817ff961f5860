#pragma once
// The palette's model and panel behind the small interfaces the controllers
// take: notices become the palette's toast, panel requests go to the panel
// controller, overlay requests to the model. The shell makes one at launch
// and hands its faces to the controllers, so no controller needs the whole
// palette. Main thread only.
#include "app/NoticeSink.h"
#include "app/PaletteRequests.h"
#include "app/PanelArrangement.h"
#include "app/PanelVisibility.h"

namespace stashwell {

class PaletteModel;
class PanelController;

class PaletteShell : public NoticeSink,
                     public PanelVisibility,
                     public PanelArrangement,
                     public PaletteRequests {
public:
    PaletteShell(PaletteModel& model, PanelController& panel);

    // NoticeSink.
    void showNotice(const QString& text) override;
    void showFailure(const QString& text) override;

    // PanelVisibility.
    using PanelVisibility::hide;
    void show() override;
    void hide(const QString& reason, std::function<void()> completion) override;
    bool isVisible() const override;
    std::optional<RunningApplication> previousApp() const override;

    // PanelArrangement.
    void rememberPosition(double x, double y) override;
    void resetPosition() override;
    void applyAppearance() override;

    // PaletteRequests.
    void openSettings(std::optional<SettingsSection> section) override;
    void showOnboarding() override;
    void showPastingHelp() override;
    void openMarkup(const marrowdeck::ClipboardItem& item) override;
    void screenshotThumbnailTurnedOff() override;
    void screenshotSetupChanged() override;

private:
    PaletteModel& model_;
    PanelController& panel_;
};

}  // namespace stashwell
