/*
 * Each active part of a search becomes one condition that pairs SQL with its bound values, and the
 * conditions are then joined with AND into a single SELECT. Placeholders are positional, so a
 * condition must supply as many values as its SQL has question marks, in the same order. Words are
 * split by length: long ones share one full-text match, while each short one gets a condition of
 * its own. NUL bytes in filters and short words switch the clause and the form of the bound value
 * together.
 */
#include "MarrowdeckCore/History/SearchStatement.h"

#include <algorithm>
#include <vector>

#include "MarrowdeckCore/Common/Unicode.h"
#include "MarrowdeckCore/History/TextAnalysis.h"

namespace marrowdeck {

namespace {

// Counted in graphemes. The full-text index works on trigrams, so a shorter word may yield none to
// look up, while three graphemes hold at least three code points.
constexpr std::size_t longWordLength = 3;

// Null means the scope adds no condition. Only the folder condition has a placeholder, which the
// caller must fill.
const char* scopeCondition(SearchScope::Kind kind) {
    switch (kind) {
        case SearchScope::Kind::all:
            return nullptr;
        case SearchScope::Kind::text:
            return "item.contentType IN ('text', 'url')";
        case SearchScope::Kind::images:
            return "item.contentType = 'image'";
        case SearchScope::Kind::screenshots:
            return "item.source IN ('screenshotFolder', 'screenshotClipboard')";
        case SearchScope::Kind::pinned:
            return "item.isPinned = 1";
        case SearchScope::Kind::folder:
            return "item.folderID = ?";
    }
    return nullptr;
}

// Takes the same pattern three times. The separator is appended to the file name before the search
// so that INSTR finds one even in a name without it: "Notes" gives position 6, and SUBSTR keeps 5
// characters, the whole name.
constexpr const char* appClause =
    "(REPLACE(LOWER(COALESCE(item.sourceAppName, '')), ' ', '') LIKE ? ESCAPE '\\' OR "
    "LOWER(COALESCE(item.sourceBundleID, '')) LIKE ? ESCAPE '\\' OR "
    "(item.source IN ('screenshotFolder', 'screenshotClipboard') AND item.originalFileName IS NOT NULL AND "
    "REPLACE(LOWER(SUBSTR(item.originalFileName, 1, INSTR(item.originalFileName || ' – ', ' – ') - 1)), ' ', "
    "'') "
    "LIKE ? ESCAPE '\\'))";

// LIKE reads its pattern and the text it tests only up to a NUL byte, so a
// word or filter holding one would match far too much ("a" and NUL: every text
// ending in "a"). Such a word is tested as a literal substring instead: INSTR
// compares whole texts, and LOWER on both sides ignores the case of ASCII
// letters as LIKE does.
constexpr const char* literalAppClause =
    "(INSTR(REPLACE(LOWER(COALESCE(item.sourceAppName, '')), ' ', ''), ?) > 0 OR "
    "INSTR(LOWER(COALESCE(item.sourceBundleID, '')), ?) > 0 OR "
    "(item.source IN ('screenshotFolder', 'screenshotClipboard') AND item.originalFileName IS NOT NULL AND "
    "INSTR(REPLACE(LOWER(SUBSTR(item.originalFileName, 1, "
    "INSTR(item.originalFileName || ' – ', ' – ') - 1)), ' ', ''), ?) > 0))";

// Both ranges include the start and exclude the end, so adjoining ranges share no moment. The
// values are bound as start, end, start, end.
constexpr const char* dateCondition =
    "((item.createdAt >= ? AND item.createdAt < ?) OR (item.lastUsedAt >= ? AND item.lastUsedAt < ?))";

constexpr const char* fullTextCondition = "item.rowid IN (SELECT rowid FROM item_fts WHERE item_fts MATCH ?)";

constexpr const char* shortWordCondition =
    "(item.text LIKE ? ESCAPE '\\' OR item.ocrText LIKE ? ESCAPE '\\' OR "
    "item.sourceAppName LIKE ? ESCAPE '\\' OR item.originalFileName LIKE ? ESCAPE '\\')";

// Has the same columns and the same four placeholders as shortWordCondition, so the caller can
// swap one for the other without changing the argument count.
constexpr const char* literalShortWordCondition =
    "(INSTR(LOWER(item.text), ?) > 0 OR INSTR(LOWER(item.ocrText), ?) > 0 OR "
    "INSTR(LOWER(item.sourceAppName), ?) > 0 OR INSTR(LOWER(item.originalFileName), ?) > 0)";

// Only the outer percent signs act as wildcards: "50%" becomes "%50\%%".
std::string containsPattern(std::string_view text) {
    std::string pattern = "%";
    pattern += escapeLikePattern(text);
    pattern += '%';
    return pattern;
}

bool holdsNul(std::string_view text) { return text.find('\0') != std::string_view::npos; }

// The text as SQLite's LOWER gives it: ASCII letters only.
std::string asciiLower(std::string_view text) {
    std::string lowered(text);
    for (char& c : lowered) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lowered;
}

// The application clauses remove spaces from the stored name, so the filter must lose its own too:
// "My App" is compared as "MyApp".
std::string withoutWhiteSpace(std::string_view text) {
    std::string result;
    for (const auto word : TextAnalysis::words(text)) result += word;
    return result;
}

}  // namespace

std::string escapeLikePattern(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        // The backslash needs escaping as well, or one in the text would escape the character
        // after it: "a_b\" becomes "a\_b\\".
        if (c == '\\' || c == '%' || c == '_') escaped.push_back('\\');
        escaped.push_back(c);
    }
    return escaped;
}

std::string quoteFullTextPhrase(std::string_view word) {
    std::string quoted = "\"";
    for (const char c : word) {
        // The full-text query parser stops at a NUL byte, which would leave
        // the phrase unterminated; no typed word needs one.
        if (c == '\0') continue;
        // A single inner quote would end the phrase and leave the rest to be read as query syntax.
        if (c == '"') quoted.push_back('"');
        quoted.push_back(c);
    }
    quoted.push_back('"');
    return quoted;
}

std::vector<SearchCondition> SearchStatement::conditions(const SearchQuery& query, const SearchScope& scope) {
    std::vector<std::string_view> longWords;
    std::vector<std::string_view> shortWords;
    for (const auto word : TextAnalysis::words(query.text)) {
        (unicode::graphemeCount(word) >= longWordLength ? longWords : shortWords).push_back(word);
    }

    std::vector<SearchCondition> conditions;
    using Kind = SearchCondition::Kind;

    if (const char* condition = scopeCondition(scope.kind)) {
        DatabaseArguments arguments;
        // For any other scope this value would have no placeholder and would shift the ones bound
        // after it.
        if (scope.kind == SearchScope::Kind::folder) arguments.emplace_back(scope.folderID);
        conditions.push_back({Kind::scope, condition, std::move(arguments), {}, {}});
    }

    if (!query.apps.empty()) {
        // AND binds tighter than OR, so without the parentheses a second application would match
        // outside the scope and the other conditions.
        std::string condition = "(";
        DatabaseArguments arguments;
        for (std::size_t i = 0; i < query.apps.size(); ++i) {
            if (i > 0) condition += " OR ";
            const auto name = withoutWhiteSpace(query.apps[i]);
            const bool literal = holdsNul(name);
            condition += literal ? literalAppClause : appClause;
            const auto pattern = literal ? asciiLower(name) : containsPattern(name);
            // The count follows the three placeholders in either application clause.
            for (int repeat = 0; repeat < 3; ++repeat) arguments.emplace_back(pattern);
        }
        condition += ")";
        conditions.push_back({Kind::apps, std::move(condition), std::move(arguments), {}, {}});
    }

    if (query.dateRange) {
        DatabaseArguments arguments;
        for (int repeat = 0; repeat < 2; ++repeat) {
            arguments.emplace_back(query.dateRange->start);
            arguments.emplace_back(query.dateRange->end);
        }
        conditions.push_back({Kind::date, dateCondition, std::move(arguments), {}, {}});
    }

    if (!longWords.empty()) {
        std::string expression;
        std::vector<std::string> phrases;
        for (std::size_t i = 0; i < longWords.size(); ++i) {
            // Every long word must occur, in any order: the words "report" and "draft" give
            // "report" AND "draft", each in its quotes, bound as one argument.
            if (i > 0) expression += " AND ";
            expression += quoteFullTextPhrase(longWords[i]);
            std::string phrase(longWords[i]);
            // Drops the same bytes as quoteFullTextPhrase, so the listed phrases agree with the
            // query that runs.
            phrase.erase(std::remove(phrase.begin(), phrase.end(), '\0'), phrase.end());
            phrases.push_back(std::move(phrase));
        }
        conditions.push_back(
            {Kind::fullText, fullTextCondition, {expression}, expression, std::move(phrases)});
    }

    for (const auto word : shortWords) {
        const bool literal = holdsNul(word);
        const auto pattern = literal ? asciiLower(word) : containsPattern(word);
        conditions.push_back({Kind::shortWord,
                              literal ? literalShortWordCondition : shortWordCondition,
                              DatabaseArguments(4, pattern),
                              {},
                              {std::string(word)}});
    }
    return conditions;
}

SearchStatement SearchStatement::build(const SearchQuery& query, const SearchScope& scope,
                                       std::int64_t limit) {
    SearchStatement statement;
    statement.sql = "SELECT item.* FROM item ";
    const auto parts = conditions(query, scope);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // Without conditions no WHERE is written and the whole table is listed, up to the limit.
        statement.sql += i == 0 ? "WHERE " : " AND ";
        statement.sql += parts[i].sql;
        // Appended in the same pass as the SQL, which keeps values and placeholders in step.
        statement.arguments.insert(statement.arguments.end(), parts[i].arguments.begin(),
                                   parts[i].arguments.end());
    }
    statement.sql += " ORDER BY item.lastUsedAt DESC LIMIT ?";
    // Must come last, as the placeholder of LIMIT ends the statement.
    statement.arguments.emplace_back(limit);
    return statement;
}

}  // namespace marrowdeck
