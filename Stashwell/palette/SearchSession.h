#pragma once
// The palette's search: what the user asks for (query, scope, open folder)
// and what the history answers (rows, folders, item count, pills, the
// application completion, the time conversion), with the selection and the
// row the detail pane shows. Every value has its own change signal, which
// fires only when the value changed.
//
// A reload reads the history synchronously, on every typed key; reloads that
// history changes cause are coalesced and rested after (see historyChanged).
// The session knows nothing of overlays or surfaces: the model that owns it
// follows `reloading` for the surfaces that stand in for the list. Main
// thread only; delayed work runs on the injected clock and goes with it.
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <atomic>
#include <memory>
#include <optional>
#include <vector>

#include "MarrowdeckCore/Database/ObservationToken.h"
#include "MarrowdeckCore/History/ClipboardItem.h"
#include "MarrowdeckCore/History/Folder.h"
#include "MarrowdeckCore/History/SavedItem.h"
#include "MarrowdeckCore/TextTools/TimeConversion.h"
#include "foundation/Publish.h"
#include "palette/ItemInfo.h"
#include "palette/PaletteKeyEvent.h"
#include "palette/PaletteReadFailures.h"
#include "palette/PaletteRow.h"
#include "palette/PaletteScope.h"
#include "palette/SearchFilterPill.h"
#include "platform/Clock.h"
#include "platform/WorkQueue.h"

namespace marrowdeck {
class HistoryRepository;
struct SearchQuery;
struct SearchScope;
}  // namespace marrowdeck

#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class Calendar;
U_NAMESPACE_END

namespace stashwell {

struct ListedSearch;

class SearchSession : public QObject {
    Q_OBJECT

public:
    struct Dependencies {
        std::shared_ptr<marrowdeck::HistoryRepository> repository;
        Clock& clock;
        // Where the history's items are counted, off the main thread.
        WorkQueue& countWork;
    };

    static constexpr double detailDelaySeconds = 0.09;
    static constexpr std::int64_t rowLimit = 300;
    // A search lists a page of its rows (more than the list shows at once)
    // and reads the next as the list scrolls, up to rowLimit.
    static constexpr std::int64_t pageRows = 40;
    static constexpr double slowReloadMilliseconds = 30;
    // After a reload that a history change caused, the next such reload
    // waits this many times as long as that one took.
    static constexpr double storeReloadRest = 4;
    static constexpr int maxInfoCacheEntries = 2000;

    // Subscribes to the history; the owner runs the first reload once it
    // has connected to the session.
    explicit SearchSession(Dependencies dependencies, QObject* parent = nullptr);
    ~SearchSession() override;

    // --- What the user asks for ----------------------------------------------
    const QString& query() const { return query_; }
    // Reloads with a fresh selection when the text changed.
    void setQuery(const QString& query);
    PaletteScope scope() const { return scope_; }
    // Another scope closes the open folder and reloads with a fresh selection.
    void setScope(PaletteScope scope);
    void cycleScope(bool forward);
    const std::optional<marrowdeck::Folder>& openFolder() const { return openFolder_; }
    // Only the folder: the next reload reads it.
    void setOpenFolder(const std::optional<marrowdeck::Folder>& folder);
    // Opens the folder (or the folder list, with none) with an empty query,
    // in one reload.
    void showFolder(const std::optional<marrowdeck::Folder>& folder);
    // No query, no folder, the first scope: one reload with a fresh selection.
    void startOver();

    // --- What the history answers --------------------------------------------
    const QList<PaletteRow>& rows() const { return rows_; }
    // The search's next rows, after those listed: whether there may be
    // some, and reading them (the same rows, in the same order, as one read
    // of them all would list): the next page, or at once as many as make
    // `atLeast` rows listed (up to rowLimit).
    bool hasMoreRows() const;
    void loadMoreRows(std::int64_t atLeast = 0);
    // The last reload could not read the rows of the list: the palette says
    // so instead of showing an empty list.
    bool historyUnreadable() const { return historyUnreadable_; }
    const std::vector<marrowdeck::FolderSummary>& folders() const { return folders_; }
    // Counted off the main thread after a reload that found the items
    // changed (the first one included): a count of a large history costs
    // more than the reload, which never waits for it. None until the first
    // count arrives; 0 when counting failed.
    const std::optional<std::int64_t>& totalCount() const { return totalCount_; }
    const QList<SearchFilterPill>& searchPills() const { return searchPills_; }
    const std::optional<AppCompletion>& appCompletion() const { return appCompletion_; }
    const std::optional<marrowdeck::TimeConversion>& timeConversion() const { return timeConversion_; }
    // How many reloads ran since the session was made (the first included).
    int reloadCount() const { return reloads_; }
    // The description of an item, cached by the item's id and content.
    ItemInfo itemInfo(const marrowdeck::ClipboardItem& item);
    std::optional<QString> folderName(const std::optional<std::string>& folderID) const;

    // --- Selection ---------------------------------------------------------------
    const std::optional<QString>& selectedID() const { return selectedID_; }
    const std::optional<QString>& detailID() const { return detailID_; }
    std::optional<int> selectedIndex() const;
    std::optional<marrowdeck::ClipboardItem> selectedItem() const;
    std::optional<marrowdeck::SavedItem> selectedSavedItem() const;
    std::optional<PaletteRow> detailRow() const;
    void select(const std::optional<QString>& rowID);
    void moveSelection(int delta);
    // While an arrow key repeats, the detail pane follows the selection
    // only once the repetition pauses.
    void setKeyRepeating(bool repeating) { isKeyRepeating_ = repeating; }

    // --- Reload ----------------------------------------------------------------
    // Rebuilds folders, time conversion, rows, pills and selection for the
    // scope, query and open folder, synchronously, and asks for the item
    // count when the items changed (it follows). With resetSelection
    // the first row is selected; otherwise the selection stays while its row
    // is still there.
    void reload(bool resetSelection);
    // History changes reload only while the palette shows.
    void setPresented(bool presented) { isPresented_ = presented; }

    // --- Pills and completion ------------------------------------------------------
    // Writes the offered application's token after "@"; false when none is offered.
    bool acceptAppCompletion();
    void removePill(const SearchFilterPill& pill);

    // --- Keys ------------------------------------------------------------------------
    // The list's moves: Tab, Escape, the arrows. False for a key the
    // session leaves to the palette (Escape with nothing to clear, a side
    // arrow while a query is typed, every other key).
    bool handleKey(const PaletteKeyEvent& event);

signals:
    void queryChanged();
    void scopeChanged();
    void openFolderChanged();
    void rowsChanged();
    void historyUnreadableChanged();
    void foldersChanged();
    void totalCountChanged();
    void selectedIDChanged();
    void detailIDChanged();
    void searchPillsChanged();
    void appCompletionChanged();
    void timeConversionChanged();
    // A reload has read its rows and is about to publish them: the
    // surface of the scope, if any, follows now.
    void reloading(bool resetSelection);
    // A new time conversion (not a live "now" moving on) was published.
    void conversionStarted();

private:
    using Signal = void (SearchSession::*)();
    template <class T>
    bool publish(T& field, T value, Signal signal) {
        return stashwell::publish(*this, field, std::move(value), signal);
    }

    void historyChanged();
    void setSelectedID(const std::optional<QString>& id);
    // Announces a new selectedID and moves the detail pane after it.
    void announceSelection();
    void setDetailID(const std::optional<QString>& id);

    void reloadTimeConversion();
    // Counts the items on the count's queue and publishes the count back on
    // the main thread; one count at a time, another after it when asked
    // meanwhile.
    void countItems();
    // What runs on the count's queue.
    std::function<void()> itemCountWork();
    // Each sets `unreadable` when its read failed.
    // The first `limit` rows of the search.
    QList<PaletteRow> searchRows(const marrowdeck::SearchScope& where, std::int64_t limit, bool& unreadable);
    QList<PaletteRow> savedRows(bool& unreadable);
    QList<PaletteRow> folderListRows() const;
    void refreshPills(const marrowdeck::SearchQuery* query);

    std::shared_ptr<marrowdeck::HistoryRepository> repository_;
    Clock& clock_;
    std::unique_ptr<icu::Calendar> searchCalendar_;
    PaletteReadFailures readFailures_;

    QString query_;
    PaletteScope scope_ = PaletteScope::all;
    // Set while several values change together for one reload.
    bool batchingUpdates_ = false;
    std::optional<marrowdeck::Folder> openFolder_;
    QList<PaletteRow> rows_;
    // The search whose rows are listed, while it may have more.
    std::unique_ptr<ListedSearch> listed_;
    bool historyUnreadable_ = false;
    std::vector<marrowdeck::FolderSummary> folders_;
    std::optional<std::int64_t> totalCount_;
    QList<SearchFilterPill> searchPills_;
    std::optional<AppCompletion> appCompletion_;
    std::optional<marrowdeck::TimeConversion> timeConversion_;
    struct CachedInfo {
        std::string contentHash;
        ItemInfo info;
    };
    QHash<QString, CachedInfo> infoCache_;

    std::optional<QString> selectedID_;
    std::optional<QString> detailID_;
    bool isKeyRepeating_ = false;
    std::unique_ptr<ScheduledWork> detailWork_;

    // Counting a large history costs more than the rest of a reload, so the
    // count is read again only after a committed change of the items, and
    // off the main thread. The flag is set by the history's writer, on
    // whichever thread wrote.
    std::shared_ptr<std::atomic<bool>> itemsChanged_ = std::make_shared<std::atomic<bool>>(true);
    WorkQueue& countWork_;
    bool counting_ = false;
    bool countAgain_ = false;
    // Gone with the session: a count that ends later publishes nothing.
    std::shared_ptr<char> alive_ = std::make_shared<char>();
    marrowdeck::ObservationToken countObservation_;
    // The folders with their counts change only with the folders or the
    // items: a typed key reads them again only after such a change.
    std::shared_ptr<std::atomic<bool>> foldersStale_ = std::make_shared<std::atomic<bool>>(true);
    marrowdeck::ObservationToken foldersObservation_;
    marrowdeck::ObservationToken observation_;
    bool isPresented_ = false;
    bool reloadPending_ = false;
    // When the last reload that a history change caused ended (uptime),
    // and how long it took.
    double lastStoreReloadEnd_ = 0;
    double lastStoreReloadCost_ = 0;
    int reloads_ = 0;
};

}  // namespace stashwell
