// Saved items: e-mail addresses, links, credentials (without their secrets)
// and snippets, kept apart from the history.
#include <algorithm>

#include "MarrowdeckCore/Common/Unicode.h"
#include "MarrowdeckCore/History/HistoryRepository.h"
#include "MarrowdeckCore/History/RecordCoding.h"
#include "MarrowdeckCore/History/TextAnalysis.h"

namespace marrowdeck {

namespace {

// What a query word is looked for in: the item's texts and its section word,
// so that "links" finds every link.
std::string savedSearchText(const SavedItem& item) {
    // The spaces keep a query word from matching across two fields: title "ab" and value "cd" give
    // "ab cd", which doesn't hold "bc". A missing value or username adds nothing but its space.
    std::string text = item.title;
    text += ' ';
    text += item.value.value_or("");
    text += ' ';
    text += item.username.value_or("");
    text += ' ';
    text += sectionTitle(item.kind);
    return unicode::toLower(text);
}

}  // namespace

// Hands back the item as it was passed in, not as read again from the table.
SavedItem HistoryRepository::addSavedItem(const SavedItem& item) const {
    pool().write([&](const Connection& connection) { insertRecord(connection, item); });
    return item;
}

void HistoryRepository::updateSavedItem(const SavedItem& item) const {
    pool().write([&](const Connection& connection) { updateRecord(connection, item); });
}

void HistoryRepository::deleteSavedItem(const std::string& id) const {
    pool().write([&](const Connection& connection) {
        connection.execute("DELETE FROM saved_item WHERE id = ?", {id});
    });
}

void HistoryRepository::markSavedItemUsed(const std::string& id, Date date) const {
    pool().write([&](const Connection& connection) {
        // The count is raised inside the statement, so no older count held by a caller can
        // overwrite it. An id that isn't in the table changes no row.
        connection.execute("UPDATE saved_item SET lastUsedAt = ?, useCount = useCount + 1 WHERE id = ?",
                           {date, id});
    });
}

std::vector<SavedItem> HistoryRepository::searchSavedItems(const std::string& query) const {
    const auto lowered = unicode::toLower(query);
    const auto words = TextAnalysis::words(lowered);
    // Every row is read and the words are tested afterwards in memory, because the section word is
    // no column of the table.
    auto items = pool().read([](const Connection& connection) {
        return readAll(connection, "SELECT * FROM saved_item", {}, readSavedItem);
    });

    std::vector<SavedItem> kept;
    for (auto& item : items) {
        const auto text = savedSearchText(item);
        // Each word must occur somewhere, in any order and also inside a longer word: "ink" finds
        // "links". With no words all_of is true, so an empty query keeps every item.
        const bool matches = std::all_of(words.begin(), words.end(), [&](std::string_view word) {
            return text.find(word) != std::string::npos;
        });
        if (matches) kept.push_back(std::move(item));
    }
    // Groups by kind in the order of the enum's values, then puts the most used first, then the
    // newest: uses 5, 2, 2 leave only the last two to be ordered by date.
    std::stable_sort(kept.begin(), kept.end(), [](const SavedItem& a, const SavedItem& b) {
        if (a.kind != b.kind) return a.kind < b.kind;
        if (a.useCount != b.useCount) return a.useCount > b.useCount;
        return a.createdAt > b.createdAt;
    });
    return kept;
}

std::optional<SavedItem> HistoryRepository::savedItem(const std::string& id) const {
    auto items = pool().read([&](const Connection& connection) {
        return readAll(connection, "SELECT * FROM saved_item WHERE id = ? LIMIT 1", {id}, readSavedItem);
    });
    if (items.empty()) return std::nullopt;
    return std::move(items.front());
}

bool HistoryRepository::hasSavedValue(const std::string& value) const {
    return pool().read([&](const Connection& connection) {
        // An exact comparison, so case and spaces count. A row whose value is NULL, as the schema
        // demands of credentials, never equals anything and isn't counted.
        return connection.integer("SELECT COUNT(*) FROM saved_item WHERE value = ?", {value}) > 0;
    });
}

}  // namespace marrowdeck
