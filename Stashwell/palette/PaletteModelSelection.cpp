// Showing the palette, and pasting and copying the selected row (a folder
// opens). The writes to the history are HistoryEdits'.
#include "foundation/Preferences.h"
#include "palette/PaletteDesktop.h"
#include "palette/PaletteModel.h"

namespace stashwell {

void PaletteModel::willShow(const std::optional<RunningApplication>& front) {
    textEditDraft_.commit();
    std::optional<QString> name;
    std::optional<QString> bundleID;
    if (front && !front->name.isEmpty()) name = front->name;
    if (front && !front->bundleIdentifier.isEmpty()) bundleID = front->bundleIdentifier;
    status_.setTargetApp(name, bundleID);

    UserDefaults& defaults = preferences_.defaults();
    if (const std::optional<QString> version = storedValue(defaults, stored::pendingUpdateNotice)) {
        removeValue(defaults, stored::pendingUpdateNotice);
        clock_.after(updateNoticeDelaySeconds, this, [this, version = *version] {
            status_.showToast(QStringLiteral("Stashwell updated to ") + version +
                              QStringLiteral(". See what's new in Settings → Guide."));
        });
    }
    status_.setAccessibilityTrusted(desktop_.isAccessibilityTrusted());
    status_.setScreenshotThumbnailOn(desktop_.screenshotThumbnailEnabled());
    // A tour left open is where it was left until it is finished or skipped.
    // Its try-it hides the palette with the very double tap it teaches, and
    // promises the list at the next: that show keeps the promise, and the
    // tour comes back at its next page on the show after.
    const bool tourLeftOpen = overlay_ == PaletteOverlay::onboarding ||
                              (overlay_ == PaletteOverlay::video && onboarding_.videoReturnsToTour());
    const bool tryingItOut =
        overlay_ == PaletteOverlay::onboarding && onboarding_.step() == OnboardingTour::tryItStep;
    std::optional<PaletteOverlay> shown;
    if (markup_.editor()) {
        shown = PaletteOverlay::markup;
    } else if (tryingItOut) {
        onboarding_.setStep(OnboardingTour::tryItStep + 1);
        onboarding_.setResumesAtNextShow(true);
    } else if (tourLeftOpen || onboarding_.resumesAtNextShow()) {
        onboarding_.setResumesAtNextShow(false);
        shown = PaletteOverlay::onboarding;
    }
    setOverlay(shown);
    transformPanel_.card().setState(std::nullopt);
    calendarTab_.showThisWeek();

    search_.startOver();

    if (!overlay_ && preferences_.get(pref::hasCompletedOnboarding)) recap_.refreshBanner(clock_.now());
    bumpSearchFocus();
}

// --- Selection ----------------------------------------------------------------------

void PaletteModel::pasteRow(int position) {
    if (position < 0 || position >= search_.rows().size()) return;
    if (const auto* item = search_.rows()[position].item()) send(command::Paste{*item});
}

// --- Pasting and copying the selection ---------------------------------------------------

void PaletteModel::pasteSelected() {
    textEditDraft_.commit();
    const std::optional<int> index = search_.selectedIndex();
    if (!index) return;
    const PaletteRow row = search_.rows()[*index];
    if (const auto* item = row.item())
        send(command::Paste{*item});
    else if (const auto* summary = row.folder())
        search_.showFolder(summary->folder);
    else if (const auto* saved = row.saved())
        savedItems_.pasteOrCopy(*saved, false, true);
}

void PaletteModel::copySelected() {
    textEditDraft_.commit();
    if (const auto item = search_.selectedItem()) send(command::Copy{*item});
    if (const auto saved = search_.selectedSavedItem()) savedItems_.pasteOrCopy(*saved, false, false);
}

}  // namespace stashwell
