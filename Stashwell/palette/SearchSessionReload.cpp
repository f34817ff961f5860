// The reload: everything the palette derives from the history and the
// services for the current scope, query and open folder, synchronously.
// It runs on every keystroke in the search field, so the history's searches
// stop after one page of rows and the folders are read only after the
// history changed. Nothing it waits for grows with the history: the item
// count, which reads every item, is read off the main thread and follows.
#include <QTimeZone>

#include <stdexcept>
#include <utility>

#include <unicode/calendar.h>

#include "MarrowdeckCore/History/HistoryDatabase.h"
#include "MarrowdeckCore/History/HistoryRepository.h"
#include "MarrowdeckCore/History/SearchQuery.h"
#include "calendar/ComputerZone.h"
#include "foundation/HistoryDate.h"
#include "foundation/Log.h"
#include "palette/ListedSearch.h"
#include "palette/PaletteScopeDescription.h"
#include "palette/PaletteText.h"
#include "palette/SearchSession.h"

namespace stashwell {

void SearchSession::reload(bool resetSelection) {
    ++reloads_;
    // Whatever the history changed before now, this reload reads.
    reloadPending_ = false;
    const double start = clock_.uptime();

    // A failing read leaves its part of the palette empty (or 0) and the
    // reload goes on; it is logged once per cause, and when the list's own
    // rows cannot be read the palette says so instead of showing no rows.
    using Read = PaletteReadFailures::Read;
    bool foldersUnreadable = false;
    if (foldersStale_->exchange(false)) {
        std::vector<marrowdeck::FolderSummary> folders;
        try {
            folders = repository_->folderSummaries();
            readFailures_.succeeded(Read::folders);
        } catch (const std::exception& error) {  // no folders; read again next time
            readFailures_.failed(Read::folders, error);
            foldersUnreadable = true;
            *foldersStale_ = true;
        }
        publish(folders_, std::move(folders), &SearchSession::foldersChanged);
    }
    // The item count reads every item: it is asked for once the rows are
    // listed, and read off the main thread.
    const bool itemsChanged = itemsChanged_->exchange(false);

    reloadTimeConversion();

    QList<PaletteRow> rows;
    bool pills = false;
    bool unreadable = false;
    // A new search lists its first page; the same search read again after
    // a change of the history lists as many rows as before, so that the
    // list keeps its place.
    const std::int64_t listedRows =
        resetSelection ? pageRows : std::clamp<std::int64_t>(rows_.size(), pageRows, rowLimit);
    listed_.reset();
    const PaletteScopeDescription& scope = describe(scope_);
    switch (scope.rows) {
        case ScopeRows::history:
            rows = searchRows(scope.historyScope, listedRows, unreadable);
            pills = true;
            break;
        case ScopeRows::folders:
            if (openFolder_) {
                rows = searchRows(marrowdeck::SearchScope::folder(openFolder_->id), listedRows, unreadable);
                pills = true;
            } else {
                rows = folderListRows();
                unreadable = foldersUnreadable;
            }
            break;
        case ScopeRows::savedAndPinned:
            rows = savedRows(unreadable);
            break;
        case ScopeRows::none:
            break;
    }
    // The surfaces that stand in for the list follow the reload too.
    emit reloading(resetSelection);
    if (!pills) refreshPills(nullptr);

    // The rows and their selection are stored together and announced after,
    // rows first: a view of both (the list) draws them once.
    std::optional<QString> selection = selectedID_;
    const bool selectionListed =
        selection && std::any_of(rows.cbegin(), rows.cend(),
                                 [&](const PaletteRow& row) { return row.id() == *selection; });
    if (resetSelection || !selectionListed)
        selection = rows.isEmpty() ? std::nullopt : std::optional<QString>(rows.first().id());
    publish(historyUnreadable_, unreadable, &SearchSession::historyUnreadableChanged);
    const bool rowsDiffer = rows != rows_;
    if (rowsDiffer) rows_ = std::move(rows);
    const bool selectionDiffers = selection != selectedID_;
    selectedID_ = std::move(selection);
    if (rowsDiffer) emit rowsChanged();
    if (selectionDiffers) announceSelection();

    if (openFolder_ && std::none_of(folders_.cbegin(), folders_.cend(), [&](const auto& summary) {
            return summary.folder.id == openFolder_->id;
        }))
        setOpenFolder(std::nullopt);

    if (itemsChanged) countItems();

    const double milliseconds = (clock_.uptime() - start) * 1000.0;
    if (milliseconds > slowReloadMilliseconds)
        log(logPerf, QStringLiteral("reload took %1 ms rows=%2").arg(qint64(milliseconds)).arg(rows_.size()));
}

void SearchSession::countItems() {
    if (counting_) {
        countAgain_ = true;
        return;
    }
    counting_ = true;
    // Begun on a later turn of the main loop, so that the count's reads of
    // the whole history do not compete with the reads of the work at hand:
    // at launch, it begins once launching is done and the palette can show.
    clock_.post(this, [this] { countWork_.post(itemCountWork()); });
}

std::function<void()> SearchSession::itemCountWork() {
    return [repository = repository_, &clock = clock_, alive = std::weak_ptr<char>(alive_), this] {
        std::optional<std::int64_t> count;
        std::string failure;
        try {
            count = repository->itemCount();
        } catch (const std::exception& error) {
            failure = error.what();
        }
        clock.dispatch([alive, this, count, failure] {
            if (!alive.lock()) return;
            counting_ = false;
            if (count) {
                readFailures_.succeeded(PaletteReadFailures::Read::itemCount);
            } else {  // a count of 0; read again at the next reload
                readFailures_.failed(PaletteReadFailures::Read::itemCount, std::runtime_error(failure));
                *itemsChanged_ = true;
            }
            publish(totalCount_, std::optional<std::int64_t>(count.value_or(0)),
                    &SearchSession::totalCountChanged);
            if (std::exchange(countAgain_, false)) countItems();
        });
    };
}

void SearchSession::reloadTimeConversion() {
    std::optional<marrowdeck::TimeConversion> conversion;
    if (describe(scope_).convertsTime && !openFolder_)
        conversion = marrowdeck::TimeConversion::parse(paletteText::utf8(query_), historyDate(clock_.now()),
                                                       computerZoneId().toStdString());
    if (conversion == timeConversion_) return;
    // A live "now in this zone" moves on with every reload; only a new
    // conversion counts as started (the calendar beside it goes back to
    // this week).
    const bool weekMayStay = conversion && timeConversion_ && conversion->isNow && timeConversion_->isNow &&
                             conversion->sourceZone == timeConversion_->sourceZone;
    publish(timeConversion_, std::move(conversion), &SearchSession::timeConversionChanged);
    if (!weekMayStay) emit conversionStarted();
}

QList<PaletteRow> SearchSession::searchRows(const marrowdeck::SearchScope& where, std::int64_t limit,
                                            bool& unreadable) {
    const std::string text = paletteText::utf8(query_);
    const marrowdeck::SearchQuery parsed =
        searchCalendar_ ? marrowdeck::SearchQuery::parse(text, historyDate(clock_.now()), *searchCalendar_)
                        : marrowdeck::SearchQuery::plainText(text);
    std::vector<marrowdeck::ClipboardItem> items;
    try {
        items = repository_->search(parsed, where, limit);
        readFailures_.succeeded(PaletteReadFailures::Read::rows);
        // A full page may have more after it.
        if (std::int64_t(items.size()) == limit && limit < rowLimit)
            listed_ = std::make_unique<ListedSearch>(ListedSearch{parsed, where});
    } catch (const std::exception& error) {
        readFailures_.failed(PaletteReadFailures::Read::rows, error);
        unreadable = true;
    }
    refreshPills(&parsed);
    QList<PaletteRow> rows;
    rows.reserve(qsizetype(items.size()));
    for (auto& item : items) rows.append(PaletteRow(std::move(item)));
    return rows;
}

bool SearchSession::hasMoreRows() const { return listed_ != nullptr; }

void SearchSession::loadMoreRows(std::int64_t atLeast) {
    const marrowdeck::ClipboardItem* last = rows_.isEmpty() ? nullptr : rows_.last().item();
    if (!listed_ || !last) return;
    // The search goes on after the last row listed. A jump far down reads
    // its rows in one search, not in one search per page.
    const std::int64_t listed = rows_.size();
    const std::int64_t wanted =
        std::min<std::int64_t>(rowLimit, std::max<std::int64_t>(atLeast, listed + pageRows));
    std::optional<std::vector<marrowdeck::ClipboardItem>> items;
    try {
        items = repository_->searchAfter(listed_->query, listed_->scope, listed, *last, wanted - listed);
        readFailures_.succeeded(PaletteReadFailures::Read::rows);
    } catch (const std::exception& error) {  // the rows listed stay; a reload tries again
        readFailures_.failed(PaletteReadFailures::Read::rows, error);
        listed_.reset();
        return;
    }
    // The history changed since the rows were listed: the reload on its way
    // lists them again, and reads on from there.
    if (!items) {
        listed_.reset();
        return;
    }
    if (std::int64_t(items->size()) < wanted - listed || wanted == rowLimit) listed_.reset();
    if (items->empty()) return;
    rows_.reserve(qsizetype(wanted));
    for (auto& item : *items) rows_.append(PaletteRow(std::move(item)));
    emit rowsChanged();
}

QList<PaletteRow> SearchSession::savedRows(bool& unreadable) {
    const std::string text = paletteText::utf8(query_);
    QList<PaletteRow> rows;
    // The saved items and the pinned ones are read apart: either shows
    // without the other.
    bool failed = false;
    try {
        for (auto& saved : repository_->searchSavedItems(text)) rows.append(PaletteRow(std::move(saved)));
    } catch (const std::exception& error) {
        readFailures_.failed(PaletteReadFailures::Read::rows, error);
        failed = true;
    }
    try {
        for (auto& item : repository_->searchText(text, marrowdeck::SearchScope::pinned(), rowLimit))
            rows.append(PaletteRow(std::move(item)));
    } catch (const std::exception& error) {
        readFailures_.failed(PaletteReadFailures::Read::rows, error);
        failed = true;
    }
    if (!failed) readFailures_.succeeded(PaletteReadFailures::Read::rows);
    unreadable = unreadable || failed;
    return rows;
}

QList<PaletteRow> SearchSession::folderListRows() const {
    // Not trimmed: a leading space must meet a space in the name.
    const QString needle = query_.toLower();
    QList<PaletteRow> rows;
    for (const auto& summary : folders_)
        if (needle.isEmpty() || QString::fromStdString(summary.folder.name).toLower().contains(needle))
            rows.append(PaletteRow(summary));
    return rows;
}

}  // namespace stashwell
