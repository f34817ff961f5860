#pragma once
// The one object through which the rest of the program reads and writes the
// history: items, folders and saved items.
//
// Every operation runs synchronously on the caller's thread, from any thread.
// A write runs all its statements in one transaction of the database's single
// writing connection (all or nothing); a read runs in one consistent snapshot.
// Database errors are thrown to the caller unchanged; nothing here logs,
// retries or touches files. Operations that delete rows return the names of
// their image and thumbnail files for the caller to delete.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "MarrowdeckCore/Common/Scheduler.h"
#include "MarrowdeckCore/Database/ObservationToken.h"
#include "MarrowdeckCore/History/ClipboardItem.h"
#include "MarrowdeckCore/History/Folder.h"
#include "MarrowdeckCore/History/HistoryDatabase.h"
#include "MarrowdeckCore/History/PruneChunk.h"
#include "MarrowdeckCore/History/RecordResult.h"
#include "MarrowdeckCore/History/RetentionPolicy.h"
#include "MarrowdeckCore/History/SavedItem.h"
#include "MarrowdeckCore/History/SearchScope.h"

namespace marrowdeck {

struct SearchQuery;

class HistoryRepository {
public:
    using Clock = std::function<Date()>;

    // An item with its number of uses (copies plus pastes).
    struct UsedItem {
        ClipboardItem item;
        std::int64_t uses = 0;

        const std::string& id() const { return item.id; }
        bool operator==(const UsedItem&) const = default;
    };

    struct UsageTotals {
        std::int64_t itemUses = 0;     // pastes of history items
        std::int64_t screenshots = 0;  // history items from screenshots
        std::int64_t savedUses = 0;    // pastes of saved items
        bool operator==(const UsageTotals&) const = default;
    };

    // A source application offered as the completion of an "@" filter.
    struct AppCompletion {
        std::string name;
        std::optional<std::string> bundleID;
        bool operator==(const AppCompletion&) const = default;
    };

    // `mainScheduler` runs change callbacks on the application's main thread
    // (needed only by observeChanges); `clock` gives the current instant
    // (the system clock when empty).
    explicit HistoryRepository(std::shared_ptr<HistoryDatabase> database,
                               std::shared_ptr<Scheduler> mainScheduler = nullptr, Clock clock = nullptr);

    const std::shared_ptr<HistoryDatabase>& database() const { return database_; }

    // Recording and item updates. Updates of an unknown id change nothing.
    RecordResult recordItem(const ClipboardItem& item) const;
    // Records each item in turn, as recordItem would, all in one write
    // transaction: a burst of copies costs one commit. All or none.
    std::vector<RecordResult> recordItems(const std::vector<ClipboardItem>& items) const;
    std::optional<ClipboardItem> touchItem(const std::string& contentHash, Date date) const;
    void markItemUsed(const std::string& id, Date date) const;
    std::optional<ClipboardItem> editText(const std::string& id, const std::string& newText) const;
    void setPinned(const std::string& id, bool pinned) const;
    void setFolder(const std::string& id, const std::optional<std::string>& folderID) const;
    void setOCRText(const std::string& id, const std::optional<std::string>& text) const;
    void renameItemFile(const std::string& id, const std::optional<std::string>& name) const;
    std::vector<std::string> deleteItems(const std::vector<std::string>& ids) const;
    // `keepProtected`: keep pinned items and items in a folder.
    std::vector<std::string> clearHistory(bool keepProtected) const;
    // Clearing in steps: at most `maxRows` (at least one) of the rows that
    // clearHistory removes, in one short write transaction. Called until
    // `more` is false, it has removed exactly those rows; writes between the
    // calls wait for one step at most.
    PruneChunk clearChunk(bool keepProtected, std::int64_t maxRows = defaultPruneChunkRows) const;
    // Leaves nothing of deleted rows in the files: merges the full-text
    // index, copies the log into the database file and empties it, and
    // rebuilds the file so that its free pages hold nothing (VACUUM). Holds
    // the writer for as long as the rebuild takes. Does nothing in memory.
    void compact() const;
    std::optional<ClipboardItem> item(const std::string& id) const;

    // Retention. Both forms remove the same rows: the unprotected rows last
    // used before `now` minus the age limit, and those after the newest
    // `maxItems` unprotected rows (among equal dates the row recorded last is
    // the newer). Pinned and filed rows are never removed nor counted.
    //
    // All at once, in one write transaction; a row removed by both rules
    // names its files twice. In a large history this holds the writer for
    // minutes: the application prunes with pruneChunk instead.
    std::vector<std::string> applyRetention(const RetentionPolicy& policy, Date now) const;
    // At most `maxRows` (at least one) of the oldest rows that the limits
    // remove, in one short write transaction; its time and memory grow with
    // `maxRows`, not with the history. Called until `more` is false, it has
    // removed exactly the rows of applyRetention; writes between the calls
    // hold the writer only for one chunk at a time.
    PruneChunk pruneChunk(const RetentionPolicy& policy, Date now,
                          std::int64_t maxRows = defaultPruneChunkRows) const;
    // A chunk that takes 10 to 20 ms (median) in a history of a million
    // items (see bench/README.md).
    static constexpr std::int64_t defaultPruneChunkRows = 50;
    // When the limits remove at least `leastRemoved` rows and twice as many
    // as stay, keeps the rows that stay in a new table and full-text index
    // instead, in one write transaction whose time grows with the rows kept
    // (SetApartPrune.h), and returns how many rows left the history (with no
    // files and `more` set); none, writing nothing, otherwise. The removed
    // rows' files come from the pruneChunk calls that follow, which empty
    // what was set apart a slice at a time before pruning on.
    std::optional<PruneChunk> pruneSetApart(const RetentionPolicy& policy, Date now,
                                            std::int64_t leastRemoved = defaultSetApartRows) const;
    // Below this many rows, pruning in chunks is over within seconds.
    static constexpr std::int64_t defaultSetApartRows = 20000;

    // Folders.
    Folder createFolder(const std::string& name) const;
    void renameFolder(const std::string& id, const std::string& name) const;
    void deleteFolder(const std::string& id) const;
    void reorderFolders(const std::vector<std::string>& ids) const;
    std::vector<FolderSummary> folderSummaries() const;

    // Search, newest use first.
    std::vector<ClipboardItem> search(const SearchQuery& query, const SearchScope& scope,
                                      std::int64_t limit) const;
    std::vector<ClipboardItem> searchText(const std::string& text, const SearchScope& scope,
                                          std::int64_t limit) const;
    // The next rows of a search whose first `listed` rows, ending with
    // `last`, are listed: up to `limit` more. None when `last` is no longer
    // the `listed`th row (the history changed since).
    std::optional<std::vector<ClipboardItem>> searchAfter(const SearchQuery& query, const SearchScope& scope,
                                                          std::int64_t listed, const ClipboardItem& last,
                                                          std::int64_t limit) const;
    std::vector<AppCompletion> appCompletions(const std::string& prefix, std::int64_t limit) const;

    // Saved items.
    SavedItem addSavedItem(const SavedItem& item) const;
    void updateSavedItem(const SavedItem& item) const;
    void deleteSavedItem(const std::string& id) const;
    void markSavedItemUsed(const std::string& id, Date date) const;
    std::vector<SavedItem> searchSavedItems(const std::string& query) const;
    std::optional<SavedItem> savedItem(const std::string& id) const;
    bool hasSavedValue(const std::string& value) const;
    std::int64_t savedItemCount() const;

    // Usage.
    std::vector<UsedItem> mostUsedItems(Date since, std::int64_t limit) const;
    std::vector<UsedItem> worthSavingItems(std::int64_t minimumUses, const std::set<std::string>& excludedIDs,
                                           std::int64_t limit) const;
    UsageTotals usageTotals() const;
    std::set<std::string> imageFiles() const;
    std::int64_t itemCount() const;

    // Calls `callback` on the main scheduler once after every committed write
    // that changed items, folders or saved items, until the token is
    // cancelled or destroyed. Throws std::logic_error without a scheduler.
    [[nodiscard]] ObservationToken observeChanges(std::function<void()> callback) const;
    // Calls `callback` after every committed write that changed a row of one
    // of the tables (the records' databaseTableName), once per transaction,
    // on the writing thread while the writer is still held: it may only note
    // that something changed, never read or write the history. Needs no
    // scheduler. The observation is in place when this returns.
    [[nodiscard]] ObservationToken observeWrites(std::set<std::string> tables,
                                                 std::function<void()> callback) const;

private:
    DatabasePool& pool() const { return database_->writer(); }
    RecordResult recordIn(const Connection& connection, const ClipboardItem& item) const;
    Date now() const;

    std::shared_ptr<HistoryDatabase> database_;
    std::shared_ptr<Scheduler> mainScheduler_;
    Clock clock_;
};

}  // namespace marrowdeck
