// The model's construction, its observable state, the history's change
// observation, the toast and the item-info cache.
#include "palette/PaletteModel.h"

#include "MarrowdeckCore/History/HistoryRepository.h"
#include "foundation/Log.h"
#include "foundation/Preferences.h"
#include "palette/PaletteDesktop.h"
#include "palette/PaletteScopeDescription.h"
#include "palette/PaletteText.h"
#include "services/Telemetry.h"

namespace stashwell {

PaletteModel::PaletteModel(Dependencies d, QObject* parent)
    : QObject(parent),
      repository_(d.repository),
      images_(d.images),
      preferences_(d.preferences),
      clock_(d.clock),
      desktop_(d.desktop),
      credentials_(d.credentials),
      reminders_(d.reminders),
      timeSaved_(d.timeSaved),
      telemetry_(d.telemetry),
      recognizer_(d.recognizer),
      imageWork_(d.imageWork),
      search_({d.repository, d.clock, d.imageWork}),
      onboarding_(d.clock, d.desktop),
      savedItemCard_(d.clock, d.credentials),
      status_(d.clock, d.preferences),
      textEditDraft_(*d.repository, d.clock),
      recap_(*repository_, d.timeSaved, d.preferences, d.clock),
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
    connect(&search_, &SearchSession::queryChanged, &remindersTab_, &RemindersTab::queryChanged);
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

void PaletteModel::reportFailedWrite(const QString& toast, const QString& what, const std::exception& error) {
    logWarning(logPalette,
               QStringLiteral("can't ") + what + QStringLiteral(": ") + QString::fromUtf8(error.what()));
    status_.showToast(toast, ToastKind::failure);
}

// --- Observable state ---------------------------------------------------------

void PaletteModel::setOverlay(const std::optional<PaletteOverlay>& overlay) {
    publish(overlay_, overlay, &PaletteModel::overlayChanged);
}

void PaletteModel::bumpSearchFocus() {
    publish(searchFocusToken_, searchFocusToken_ + 1, &PaletteModel::searchFocusTokenChanged);
}

void PaletteModel::setPresented(bool presented) {
    isPresented_ = presented;
    search_.setPresented(presented);
    if (presented)
        telemetry_.panelShown(clock_.now());
    else
        telemetry_.panelHidden(clock_.now());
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
    savedItemCard_.setDraft(std::nullopt);
    bumpSearchFocus();
}

void PaletteModel::confirm(ConfirmRequest request) {
    setOverlay(std::nullopt);
    if (request.perform) request.perform();
    // Work that opened another card keeps the focus there.
    if (!overlay_) bumpSearchFocus();
}

void PaletteModel::closeTransform() {
    setOverlay(std::nullopt);
    transformCard_.setState(std::nullopt);
    bumpSearchFocus();
}

// --- The save picker ----------------------------------------------------------------

std::vector<marrowdeck::FolderSummary> PaletteModel::filteredFolders() const {
    const QString needle = paletteText::trimmedSpaces(savePickerFilter_.query()).toLower();
    const std::vector<marrowdeck::FolderSummary>& folders = search_.folders();
    if (needle.isEmpty()) return folders;
    std::vector<marrowdeck::FolderSummary> matching;
    for (const auto& summary : folders)
        if (QString::fromStdString(summary.folder.name).toLower().contains(needle))
            matching.push_back(summary);
    return matching;
}

bool PaletteModel::canCreateFolder() const {
    const QString name = paletteText::trimmedWhitespace(savePickerFilter_.query());
    if (name.isEmpty()) return false;
    for (const auto& summary : search_.folders())
        if (QString::fromStdString(summary.folder.name).compare(name, Qt::CaseInsensitive) == 0) return false;
    return true;
}

}  // namespace stashwell
