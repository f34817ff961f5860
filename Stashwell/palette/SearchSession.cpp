// The session's construction, the history's change observation, the values
// the user sets, the selection and the list's moves.
#include "palette/SearchSession.h"

#include <QPointer>
#include <QTimeZone>

#include <unicode/calendar.h>
#include <unicode/locid.h>

#include <algorithm>

#include "MarrowdeckCore/History/HistoryDatabase.h"
#include "MarrowdeckCore/History/HistoryRepository.h"
#include "MarrowdeckCore/History/SearchQuery.h"
#include "palette/ListedSearch.h"

namespace stashwell {

SearchSession::SearchSession(Dependencies d, QObject* parent)
    : QObject(parent), repository_(std::move(d.repository)), clock_(d.clock), countWork_(d.countWork) {
    // Date words count days in the system's zone, by the identifier every
    // other part of the palette uses.
    searchCalendar_ = marrowdeck::SearchQuery::calendarFor(QTimeZone::systemTimeZoneId().toStdString(),
                                                           icu::Locale::getDefault());
    countObservation_ =
        repository_->observeWrites({std::string(marrowdeck::ClipboardItem::databaseTableName)},
                                   [changed = itemsChanged_] { *changed = true; });
    foldersObservation_ =
        repository_->observeWrites({std::string(marrowdeck::Folder::databaseTableName),
                                    std::string(marrowdeck::ClipboardItem::databaseTableName)},
                                   [stale = foldersStale_] { *stale = true; });
    QPointer<SearchSession> self(this);
    observation_ = repository_->observeChanges([self] {
        if (self) self->historyChanged();
    });
}

SearchSession::~SearchSession() = default;

void SearchSession::historyChanged() {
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

// --- What the user asks for ------------------------------------------------------

void SearchSession::setQuery(const QString& query) {
    if (publish(query_, query, &SearchSession::queryChanged) && !batchingUpdates_) reload(true);
}

void SearchSession::setScope(PaletteScope scope) {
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

void SearchSession::cycleScope(bool forward) {
    const auto found = std::find(allPaletteScopes.begin(), allPaletteScopes.end(), scope_);
    const auto position = found == allPaletteScopes.end() ? 0 : found - allPaletteScopes.begin();
    const auto count = std::ptrdiff_t(allPaletteScopes.size());
    setScope(allPaletteScopes[std::size_t((position + (forward ? 1 : count - 1)) % count)]);
}

void SearchSession::setOpenFolder(const std::optional<marrowdeck::Folder>& folder) {
    publish(openFolder_, folder, &SearchSession::openFolderChanged);
}

void SearchSession::showFolder(const std::optional<marrowdeck::Folder>& folder) {
    // The folder and the cleared query together make one reload.
    batchingUpdates_ = true;
    setOpenFolder(folder);
    setQuery(QString());
    batchingUpdates_ = false;
    reload(true);
}

void SearchSession::startOver() {
    batchingUpdates_ = true;
    setQuery(QString());
    setOpenFolder(std::nullopt);
    setScope(PaletteScope::all);
    batchingUpdates_ = false;
    reload(true);
}

// --- Descriptions ---------------------------------------------------------------------

ItemInfo SearchSession::itemInfo(const marrowdeck::ClipboardItem& item) {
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

std::optional<QString> SearchSession::folderName(const std::optional<std::string>& folderID) const {
    if (!folderID) return std::nullopt;
    for (const auto& summary : folders_)
        if (summary.folder.id == *folderID) return QString::fromStdString(summary.folder.name);
    return std::nullopt;
}

// --- Selection ----------------------------------------------------------------------

std::optional<int> SearchSession::selectedIndex() const {
    if (!selectedID_) return std::nullopt;
    for (qsizetype i = 0; i < rows_.size(); ++i)
        if (rows_[i].id() == *selectedID_) return int(i);
    return std::nullopt;
}

std::optional<marrowdeck::ClipboardItem> SearchSession::selectedItem() const {
    const std::optional<int> index = selectedIndex();
    if (!index) return std::nullopt;
    if (const auto* item = rows_[*index].item()) return *item;
    return std::nullopt;
}

std::optional<marrowdeck::SavedItem> SearchSession::selectedSavedItem() const {
    const std::optional<int> index = selectedIndex();
    if (!index) return std::nullopt;
    if (const auto* saved = rows_[*index].saved()) return *saved;
    return std::nullopt;
}

std::optional<PaletteRow> SearchSession::detailRow() const {
    if (!detailID_) return std::nullopt;
    for (const PaletteRow& row : rows_)
        if (row.id() == *detailID_) return row;
    return std::nullopt;
}

void SearchSession::select(const std::optional<QString>& rowID) { setSelectedID(rowID); }

void SearchSession::moveSelection(int delta) {
    if (rows_.isEmpty()) return;
    const int from = selectedIndex().value_or(0);
    // The row after the selected one is always listed, while there is one.
    if (from + delta >= rows_.size() - 1 && hasMoreRows()) loadMoreRows(from + delta + 2);
    const int to = std::clamp(from + delta, 0, int(rows_.size()) - 1);
    select(rows_[to].id());
}

void SearchSession::setSelectedID(const std::optional<QString>& id) {
    if (id == selectedID_) return;
    selectedID_ = id;
    announceSelection();
}

void SearchSession::announceSelection() {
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

void SearchSession::setDetailID(const std::optional<QString>& id) {
    publish(detailID_, id, &SearchSession::detailIDChanged);
}

// --- Keys ---------------------------------------------------------------------------------

bool SearchSession::handleKey(const PaletteKeyEvent& event) {
    switch (event.key) {
        case PaletteKey::tab:
            if (!event.shift && acceptAppCompletion()) return true;
            cycleScope(!event.shift);
            return true;
        case PaletteKey::escape:
            if (!query_.isEmpty())
                setQuery(QString());
            else if (openFolder_)
                showFolder(std::nullopt);
            else
                return false;
            return true;
        case PaletteKey::left:
        case PaletteKey::right:
            if (!query_.isEmpty()) return false;
            if (openFolder_) {
                if (event.key == PaletteKey::left) showFolder(std::nullopt);
            } else {
                cycleScope(event.key == PaletteKey::right);
            }
            return true;
        case PaletteKey::down:
        case PaletteKey::up: {
            const int direction = event.key == PaletteKey::down ? 1 : -1;
            if (!event.command)
                moveSelection(direction);
            else if (rows_.isEmpty())
                select(std::nullopt);
            else if (direction > 0 && hasMoreRows()) {
                loadMoreRows(rowLimit);
                select(rows_.last().id());
            } else
                select(direction > 0 ? rows_.last().id() : rows_.first().id());
            return true;
        }
        case PaletteKey::returnKey:
        case PaletteKey::space:
        case PaletteKey::other:
        case PaletteKey::deleteKey:
        case PaletteKey::forwardDelete:
            return false;
    }
    return false;
}

}  // namespace stashwell
