#pragma once
// The history search as one SQL statement with its bound arguments, built from
// a parsed query and a scope. The text is assembled from fixed pieces only;
// everything the user typed is bound.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "MarrowdeckCore/Database/DatabaseValue.h"
#include "MarrowdeckCore/History/SearchQuery.h"
#include "MarrowdeckCore/History/SearchScope.h"

namespace marrowdeck {

// One condition of a search with the arguments it binds.
struct SearchCondition {
    enum class Kind { scope, apps, date, fullText, shortWord };

    Kind kind;
    std::string sql;
    DatabaseArguments arguments;
    // The full-text query of a `fullText` condition: every long word quoted,
    // joined with " AND ".
    std::string fullTextQuery;
    // The words of a `fullText` condition as the query quotes them (without
    // NUL bytes); the word of a `shortWord` condition, as typed.
    std::vector<std::string> phrases;
};

struct SearchStatement {
    std::string sql;
    DatabaseArguments arguments;

    // The conditions of the search in the order the statement joins them:
    // scope, application filters, date range, full-text match, short words.
    static std::vector<SearchCondition> conditions(const SearchQuery& query, const SearchScope& scope);

    // Rows of `item`, newest `lastUsedAt` first, at most `limit`: the scope,
    // the application filters, the date range, a full-text match for words
    // of three or more characters and a LIKE for shorter ones. A shorter word
    // or a filter holding a NUL byte is tested as a literal substring instead,
    // as LIKE stops reading at the NUL.
    static SearchStatement build(const SearchQuery& query, const SearchScope& scope, std::int64_t limit);
};

// The text with backslash, "%" and "_" escaped by a backslash, for a LIKE
// that names the backslash as its escape character.
std::string escapeLikePattern(std::string_view text);

// The word as one full-text phrase: inner double quotes doubled, the whole
// between double quotes, so any text matches literally. NUL bytes, which the
// full-text query parser cannot read, are left out.
std::string quoteFullTextPhrase(std::string_view word);

}  // namespace marrowdeck
