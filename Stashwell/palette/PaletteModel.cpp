// The model's construction, its observable state, the history's change
// observation, the toast and the item-info cache.
#include "palette/PaletteModel.h"

#include <unicode/calendar.h>

#include "MarrowdeckCore/History/HistoryDatabase.h"
#include "MarrowdeckCore/History/HistoryRepository.h"
#include "calendar/CalendarService.h"
#include "foundation/Log.h"
#include "foundation/Preferences.h"
#include "markup/MarkupDocument.h"
#include "palette/PaletteDesktop.h"
#include "palette/PaletteText.h"
#include "services/Telemetry.h"

namespace stashwell {

PaletteModel::PaletteModel(Dependencies d, QObject* parent)
    : QObject(parent),
      repository_(std::move(d.repository)),
      images_(d.images),
      preferences_(d.preferences),
      clock_(d.clock),
      desktop_(d.desktop),
      credentials_(d.credentials),
      calendar_(d.calendar),
      reminders_(d.reminders),
      timeSaved_(d.timeSaved),
      telemetry_(d.telemetry),
      recognizer_(d.recognizer),
      imageWork_(d.imageWork),
      onboarding_(d.clock, d.desktop),
      textEditSave_(d.clock, textEditDelaySeconds, [this] { commitTextEdit(); }),
      recap_(*repository_, d.timeSaved, d.preferences, d.clock),
      calendarTab_(d.calendar, d.preferences) {
    UErrorCode status = U_ZERO_ERROR;
    searchCalendar_.reset(icu::Calendar::createInstance(status));
    if (U_FAILURE(status)) searchCalendar_.reset();
    accessibilityTrusted_ = desktop_.isAccessibilityTrusted();
    screenshotThumbnailOn_ = desktop_.screenshotThumbnailEnabled();

    countObservation_ =
        repository_->database()->writer().observe({std::string(marrowdeck::ClipboardItem::databaseTableName)},
                                                  [changed = itemsChanged_] { *changed = true; });
    QPointer<PaletteModel> self(this);
    observation_ = repository_->observeChanges([self] {
        if (self) self->historyChanged();
    });
    // The services announce their own state to the views that draw it; the
    // selections follow once the service has finished announcing.
    connect(&reminders_, &RemindersService::itemsChanged, this,
            [this] { clock_.post(this, [this] { remindersTab_.ensureSelection(); }); });
    connect(this, &PaletteModel::queryChanged, &remindersTab_, &RemindersTab::queryChanged);
    connect(&calendar_, &CalendarService::changed, this,
            [this] { clock_.post(this, [this] { ensureEventSelection(false); }); });
    connect(&calendarTab_, &CalendarTab::selectedEventIDChanged, this, &PaletteModel::selectedEventIDChanged);
    connect(&calendarTab_, &CalendarTab::joinRequested, this, &PaletteModel::joinMeeting);
    connect(&calendarTab_, &CalendarTab::settingsRequested, this,
            [this] { openSettings(SettingsSection::calendar); });
    connectRecap();
    reload(true);
}

PaletteModel::~PaletteModel() = default;

void PaletteModel::historyChanged() {
    // Changes while the palette is hidden wait for the reload of the next
    // show; any number of them before the queued reload runs make one. A
    // long write (the prune commits chunk after chunk) would otherwise keep
    // the main thread reloading while the user types: after a reload that a
    // change caused, the next one waits storeReloadRest times as long as
    // that one took.
    if (!isPresented_ || reloadPending_) return;
    reloadPending_ = true;
    const auto run = [this] {
        // A reload that ran meanwhile (a keystroke) has read the change.
        if (!reloadPending_ || !isPresented_) {
            reloadPending_ = false;
            return;
        }
        const double start = clock_.uptime();
        reload(false);
        lastStoreReloadEnd_ = clock_.uptime();
        lastStoreReloadCost_ = lastStoreReloadEnd_ - start;
    };
    const double wait = lastStoreReloadEnd_ + lastStoreReloadCost_ * storeReloadRest - clock_.uptime();
    if (wait > 0)
        clock_.after(wait, this, run);
    else
        clock_.post(this, run);
}

void PaletteModel::reportFailedWrite(const QString& toast, const QString& what, const std::exception& error) {
    logWarning(logPalette,
               QStringLiteral("can't ") + what + QStringLiteral(": ") + QString::fromUtf8(error.what()));
    showToast(toast);
}

// --- Observable state ---------------------------------------------------------

void PaletteModel::setQuery(const QString& query) {
    calendarTab_.setQuery(query);
    if (publish(query_, query, &PaletteModel::queryChanged) && !batchingUpdates_) reload(true);
}

void PaletteModel::setScope(PaletteScope scope) {
    if (scope == scope_) return;
    scope_ = scope;
    if (!batchingUpdates_) {
        setOpenFolder(std::nullopt);
        reload(true);
    }
    // Announced after the rows of the new scope are in place, so that a
    // view drawing both draws once.
    emit scopeChanged();
}

void PaletteModel::setOpenFolder(const std::optional<marrowdeck::Folder>& folder) {
    publish(openFolder_, folder, &PaletteModel::openFolderChanged);
}

void PaletteModel::setOverlay(const std::optional<PaletteOverlay>& overlay) {
    publish(overlay_, overlay, &PaletteModel::overlayChanged);
}

void PaletteModel::setActionQuery(const QString& query) { actionsFilter_.setQuery(query); }

void PaletteModel::setActionIndex(int index) { actionsFilter_.setIndex(index); }

void PaletteModel::setFolderQuery(const QString& query) { savePickerFilter_.setQuery(query); }

void PaletteModel::setFolderIndex(int index) { savePickerFilter_.setIndex(index); }

void PaletteModel::setRenameText(const QString& text) {
    publish(renameText_, text, &PaletteModel::renameTextChanged);
}

void PaletteModel::setTransform(const std::optional<TransformState>& transform) {
    publish(transform_, transform, &PaletteModel::transformChanged);
}

void PaletteModel::setSavedDraft(const std::optional<SavedDraft>& draft) {
    publish(savedDraft_, draft, &PaletteModel::savedDraftChanged);
}

void PaletteModel::setScreenshotThumbnailOn(bool on) {
    publish(screenshotThumbnailOn_, on, &PaletteModel::screenshotThumbnailOnChanged);
}

void PaletteModel::bumpSearchFocus() {
    publish(searchFocusToken_, searchFocusToken_ + 1, &PaletteModel::searchFocusTokenChanged);
}

void PaletteModel::selectEvent(const std::optional<QString>& id) { calendarTab_.select(id); }

void PaletteModel::setPresented(bool presented) {
    isPresented_ = presented;
    if (presented)
        telemetry_.panelShown(now());
    else
        telemetry_.panelHidden(now());
}

void PaletteModel::setSelectedID(const std::optional<QString>& id) {
    if (id == selectedID_) return;
    selectedID_ = id;
    announceSelection();
}

void PaletteModel::announceSelection() {
    emit selectedIDChanged();
    detailWork_.reset();
    if (!isKeyRepeating_) {
        setDetailID(selectedID_);
        return;
    }
    // While an arrow key repeats, the detail pane follows only once the
    // repetition pauses.
    detailWork_ = clock_.after(detailDelaySeconds, [this] {
        auto running = std::move(detailWork_);
        setDetailID(selectedID_);
    });
}

void PaletteModel::setDetailID(const std::optional<QString>& id) {
    publish(detailID_, id, &PaletteModel::detailIDChanged);
}

void PaletteModel::closeCard() {
    setOverlay(std::nullopt);
    bumpSearchFocus();
}

// --- Toast and descriptions -------------------------------------------------------

void PaletteModel::showToast(const QString& text) {
    publish(toast_, std::optional<QString>(text), &PaletteModel::toastChanged);
    toastWork_ = clock_.after(toastSeconds, [this] {
        auto running = std::move(toastWork_);
        publish(toast_, std::optional<QString>(), &PaletteModel::toastChanged);
    });
}

ItemInfo PaletteModel::itemInfo(const marrowdeck::ClipboardItem& item) {
    // An edit keeps the id but changes the content, and with it the hash:
    // an entry of other content is described again.
    const QString key = QString::fromStdString(item.id);
    const auto cached = infoCache_.constFind(key);
    if (cached != infoCache_.constEnd() && cached->contentHash == item.contentHash) return cached->info;
    const ItemInfo info = ItemInfo::of(item);
    if (cached == infoCache_.constEnd() && infoCache_.size() > maxInfoCacheEntries) infoCache_.clear();
    infoCache_.insert(key, {item.contentHash, info});
    return info;
}

std::optional<QString> PaletteModel::folderName(const std::optional<std::string>& folderID) const {
    if (!folderID) return std::nullopt;
    for (const auto& summary : folders_)
        if (summary.folder.id == *folderID) return QString::fromStdString(summary.folder.name);
    return std::nullopt;
}

bool PaletteModel::needsScreenshotSetup() const {
    if (preferences_.get(pref::screenshotSetupDismissed)) return false;
    return !preferences_.get(pref::screenshotImportEnabled) ||
           !preferences_.get(pref::trashScreenshotsAfterImport) || screenshotThumbnailOn_;
}

std::vector<marrowdeck::FolderSummary> PaletteModel::filteredFolders() const {
    const QString needle = paletteText::trimmedSpaces(savePickerFilter_.query()).toLower();
    if (needle.isEmpty()) return folders_;
    std::vector<marrowdeck::FolderSummary> matching;
    for (const auto& summary : folders_)
        if (QString::fromStdString(summary.folder.name).toLower().contains(needle))
            matching.push_back(summary);
    return matching;
}

bool PaletteModel::canCreateFolder() const {
    const QString name = paletteText::trimmedWhitespace(savePickerFilter_.query());
    if (name.isEmpty()) return false;
    for (const auto& summary : folders_)
        if (QString::fromStdString(summary.folder.name).compare(name, Qt::CaseInsensitive) == 0) return false;
    return true;
}

}  // namespace stashwell
