// The palette's search over the history, and the completion of "@" filters.
#include "MarrowdeckCore/Common/Unicode.h"
#include "MarrowdeckCore/History/AppCompletionPlan.h"
#include "MarrowdeckCore/History/HistoryRepository.h"
#include "MarrowdeckCore/History/RecordCoding.h"
#include "MarrowdeckCore/History/SearchPlan.h"
#include "MarrowdeckCore/History/SearchStatement.h"

namespace marrowdeck {

std::vector<ClipboardItem> HistoryRepository::search(const SearchQuery& query, const SearchScope& scope,
                                                     std::int64_t limit) const {
    return pool().read(
        [&](const Connection& connection) { return runSearch(connection, query, scope, limit); });
}

// Passes on the optional from runSearchAfter unchanged, so a caller must tell no value apart from
// an empty list.
std::optional<std::vector<ClipboardItem>> HistoryRepository::searchAfter(const SearchQuery& query,
                                                                         const SearchScope& scope,
                                                                         std::int64_t listed,
                                                                         const ClipboardItem& last,
                                                                         std::int64_t limit) const {
    return pool().read([&](const Connection& connection) {
        return runSearchAfter(connection, query, scope, listed, last, limit);
    });
}

std::vector<ClipboardItem> HistoryRepository::searchText(const std::string& text, const SearchScope& scope,
                                                         std::int64_t limit) const {
    // Wraps the text in a query and takes the same path as search, so both give the same rows for
    // the same query.
    return search(SearchQuery::plainText(text), scope, limit);
}

std::vector<HistoryRepository::AppCompletion> HistoryRepository::appCompletions(const std::string& prefix,
                                                                                std::int64_t limit) const {
    // Lower-cased once, before either way of completing, so that both get the same prefix.
    const std::string lowered = unicode::toLower(prefix);
    return pool().read([&](const Connection& connection) {
        // The planned way may give no value, and only then does the reference way run, on the same
        // connection and within the same read. A planned list that is empty is still an answer and
        // doesn't fall through. The move is needed because the list lies inside the optional:
        // returning it plainly would copy it.
        if (auto planned = plannedAppCompletions(connection, lowered, limit)) return std::move(*planned);
        return referenceAppCompletions(connection, lowered, limit);
    });
}

}  // namespace marrowdeck
