// The model's construction, its observable state, the history's change
// observation, the toast and the item-info cache.
#include "palette/PaletteModel.h"

#include "MarrowdeckCore/History/HistoryRepository.h"
#include "foundation/Preferences.h"
#include "foundation/Publish.h"
#include "palette/PaletteDesktop.h"
#include "palette/PaletteScopeDescription.h"
#include "palette/PaletteText.h"
#include "palette/RowActions.h"
#include "services/Telemetry.h"

namespace stashwell {

PaletteModel::PaletteModel(Dependencies d, QObject* parent)
    : QObject(parent),
      repository_(d.repository),
      images_(d.images),
      preferences_(d.preferences),
      clock_(d.clock),
      desktop_(d.desktop),
      reminders_(d.reminders),
      timeSaved_(d.timeSaved),
      telemetry_(d.telemetry),
      search_({d.repository, d.clock, d.imageWork}),
      actionsCard_([this] { return rowactions::forSelection(*this, images_); }, *this),
      onboarding_(d.clock, d.desktop),
      status_(d.clock, d.preferences),
      savedItems_({d.repository, d.images, d.clock, d.desktop, d.credentials, d.timeSaved}, *this),
      textEditDraft_(*d.repository, d.clock),
      recap_(*repository_, d.timeSaved, d.preferences, d.clock),
      sensitiveBlur_({d.images, d.recognizer, d.imageWork, d.clock}, *this),
      calendarTab_({d.calendar, d.preferences, d.clock, d.timeSaved}) {
    status_.setAccessibilityTrusted(desktop_.isAccessibilityTrusted());
    status_.setScreenshotThumbnailOn(desktop_.screenshotThumbnailEnabled());

    connect(&search_, &SearchSession::reloading, this, &PaletteModel::followReload);
    connect(&search_, &SearchSession::conversionStarted, &calendarTab_, &CalendarTab::showBesideConversion);
    // The services announce their own state to the views that draw it; the
    // selections follow once the service has finished announcing.
    connect(&reminders_, &RemindersService::itemsChanged, this,
            [this] { clock_.post(this, [this] { remindersTab_.ensureSelection(); }); });
    // The tabs filter by the query; the calendar's is in place before the
    // reload that follows it selects an event.
    connect(&search_, &SearchSession::queryChanged, this, [this] { calendarTab_.setQuery(search_.query()); });
    connect(&calendarTab_, &CalendarTab::commandSent, this, &PaletteModel::send);
    connect(&calendarTab_, &CalendarTab::settingsRequested, this,
            [this] { openSettings(SettingsSection::calendar); });
    connectRecap();
    // A saved edit shows in the list before the editor hears of it.
    connect(&textEditDraft_, &TextEditDraft::savedTokenChanged, this, [this] { search_.reload(false); });
    connect(&textEditDraft_, &TextEditDraft::saveFailed, this,
            [this](const QString& text) { status_.showToast(text, ToastKind::failure); });
    // The markup editor offers the paste while the palette may paste into
    // the application in front.
    connect(&status_, &PaletteStatus::accessibilityTrustedChanged, &markup_,
            &MarkupSession::pasteOfferChanged);
    connect(&status_, &PaletteStatus::targetAppChanged, &markup_, &MarkupSession::pasteOfferChanged);
    search_.reload(true);
}

PaletteModel::~PaletteModel() = default;

void PaletteModel::followReload(bool resetSelection) {
    // The surfaces that stand in for the list follow the reload too.
    switch (describe(search_.scope()).surface) {
        case ScopeSurface::calendar:
            calendarTab_.followReload(resetSelection);
            break;
        case ScopeSurface::reminders:
            if (resetSelection) remindersTab_.dropEdit();
            reminders_.start();
            break;
        case ScopeSurface::list:
            break;
    }
}

// --- Observable state ---------------------------------------------------------

void PaletteModel::setOverlay(const std::optional<PaletteOverlay>& overlay) {
    publish(*this, overlay_, overlay, &PaletteModel::overlayChanged);
}

void PaletteModel::bumpSearchFocus() {
    publish(*this, searchFocusToken_, searchFocusToken_ + 1, &PaletteModel::searchFocusTokenChanged);
}

void PaletteModel::setPresented(bool presented) {
    isPresented_ = presented;
    search_.setPresented(presented);
    if (presented)
        telemetry_.panelShown(clock_.now());
    else
        telemetry_.panelHidden(clock_.now());
}

void PaletteModel::tell(const QString& text, ToastKind kind) {
    status_.showToast(text, kind);
    if (!isPresented_) send(command::Notify{text});
}

void PaletteModel::removePill(const SearchFilterPill& pill) {
    search_.removePill(pill);
    bumpSearchFocus();
}

void PaletteModel::closeCard() {
    setOverlay(std::nullopt);
    bumpSearchFocus();
}

void PaletteModel::dismissCard() {
    setOverlay(std::nullopt);
    savedItems_.card().setDraft(std::nullopt);
    bumpSearchFocus();
}

void PaletteModel::confirm(ConfirmRequest request) {
    setOverlay(std::nullopt);
    if (request.perform) request.perform();
    // Work that opened another card keeps the focus there.
    if (!overlay_) bumpSearchFocus();
}

}  // namespace stashwell
