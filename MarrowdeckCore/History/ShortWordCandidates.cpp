#include "MarrowdeckCore/History/ShortWordCandidates.h"

#include <algorithm>
#include <string>
#include <unordered_set>

#include "MarrowdeckCore/Common/Unicode.h"
#include "MarrowdeckCore/Database/Statement.h"
#include "MarrowdeckCore/History/FullTextMatcher.h"
#include "MarrowdeckCore/History/SearchStatement.h"

namespace marrowdeck {
namespace {

// Above every UTF-8 text that begins with a given prefix: no UTF-8 byte is
// 0xFF, so prefix + this ends the range of texts with that prefix.
constexpr char rangeEnd = '\xFF';

// A word in many rows is found faster by the search's walk newest first,
// which stops after a page; these bound what is read before giving up.
constexpr std::size_t occurrencesPerRow = 2;
// The tails are listed by their first character, one seek each.
constexpr std::size_t manyFirstCharacters = 256;

struct TailIndex {
    const char* name;
    const char* column;
};

// The indexes of the last two characters of each indexed column.
constexpr TailIndex tailIndexes[] = {{"item_on_textTail", "text"},
                                     {"item_on_ocrTextTail", "ocrText"},
                                     {"item_on_sourceAppNameTail", "sourceAppName"},
                                     {"item_on_originalFileNameTail", "originalFileName"}};

// The indexed expression exactly as the migration wrote it, so that the
// index answers it.
std::string tailOf(const char* column) {
    const std::string c = column;
    return "LOWER(SUBSTR(SUBSTR(" + c + ", 1, INSTR(" + c + " || CHAR(0), CHAR(0)) - 1), -2))";
}

std::string tailSelect(const TailIndex& index, const std::string& what, const char* condition) {
    return "SELECT " + what + " FROM item INDEXED BY " + index.name + " WHERE " + index.column +
           " IS NOT NULL AND " + tailOf(index.column) + condition;
}

// The text as SQLite's LOWER gives it: ASCII letters only, as LIKE compares.
std::string asciiLower(std::string_view text) {
    std::string lowered(text);
    for (char& c : lowered) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lowered;
}

// The length of the UTF-8 sequence that `lead` begins.
std::size_t sequenceLength(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

// The word as the full-text index folds it, through the index's own
// tokenizer: padded to one trigram with spaces, which fold to themselves.
std::optional<std::string> folded(const Connection& connection, std::string_view word,
                                  std::size_t codePoints) {
    const std::string padding(3 - codePoints, ' ');
    FullTextMatcher matcher(connection, {std::string(word) + padding});
    if (!matcher.usable() || matcher.wordTokens().size() != 1 || matcher.wordTokens()[0].size() != 1) {
        return std::nullopt;
    }
    std::string token = matcher.wordTokens()[0][0];
    if (token.size() <= padding.size() ||
        token.compare(token.size() - padding.size(), padding.size(), padding))
        return std::nullopt;
    token.resize(token.size() - padding.size());
    return token;
}

// Collects rowids up to a cap; false once there are more.
class Found {
public:
    explicit Found(std::size_t cap) : cap_(cap) {}

    bool add(std::int64_t rowid) {
        rowids_.insert(rowid);
        return rowids_.size() <= cap_;
    }
    // Every rowid of the statement's rows (first column); false past the cap.
    bool addAll(Statement& statement, const DatabaseArguments& arguments) {
        statement.reset();
        statement.bind(arguments);
        while (statement.step()) {
            if (!add(statement.int64(0))) return false;
        }
        return true;
    }
    std::vector<std::int64_t> sorted() const {
        std::vector<std::int64_t> result(rowids_.begin(), rowids_.end());
        std::sort(result.begin(), result.end());
        return result;
    }

private:
    std::size_t cap_;
    std::unordered_set<std::int64_t> rowids_;
};

// The rows with a trigram that begins with the folded word.
bool addTrigramStarts(const Connection& connection, const std::string& prefix, std::size_t cap,
                      Found& found) {
    Statement& statement =
        connection.cached("SELECT doc FROM temp.item_fts_instances WHERE term >= ? AND term < ?");
    statement.reset();
    statement.bind({prefix, prefix + rangeEnd});
    std::size_t occurrences = 0;
    while (statement.step()) {
        if (++occurrences > cap * occurrencesPerRow || !found.add(statement.int64(0))) return false;
    }
    return true;
}

// The rows whose column ends with the word, or, for one character, holds it
// in either of its last two characters.
bool addTails(const Connection& connection, const TailIndex& index, const std::string& key,
              std::size_t codePoints, Found& found) {
    Statement& equal = connection.cached(tailSelect(index, "rowid", " = ?"));
    if (codePoints == 2) return found.addAll(equal, {key});
    // The character second to last, or alone.
    Statement& starting =
        connection.cached(tailSelect(index, "rowid", " >= ? AND ") + tailOf(index.column) + " < ?");
    if (!found.addAll(starting, {key, key + rangeEnd})) return false;
    // The last character: after each first character that tails take.
    Statement& nextTail = connection.cached(tailSelect(index, tailOf(index.column), " > ?") + " ORDER BY " +
                                            tailOf(index.column) + " LIMIT 1");
    std::string after;
    for (std::size_t firsts = 0;; ++firsts) {
        if (firsts > manyFirstCharacters) return false;
        nextTail.reset();
        nextTail.bind({after});
        if (!nextTail.step()) return true;
        const std::string tail = nextTail.text(0);
        const std::string first = tail.substr(0, sequenceLength(static_cast<unsigned char>(tail[0])));
        if (!found.addAll(equal, {first + key})) return false;
        after = first + rangeEnd;
    }
}

}  // namespace

std::optional<std::vector<std::int64_t>> shortWordCandidates(const Connection& connection,
                                                             std::string_view word, std::size_t cap) {
    if (word.empty() || word.find('\0') != std::string_view::npos) return std::nullopt;
    Found found(cap);
    const std::size_t codePoints = unicode::codePointCount(word);
    if (codePoints >= 3) {
        Statement& statement = connection.cached("SELECT rowid FROM item_fts WHERE item_fts MATCH ?");
        if (!found.addAll(statement, {quoteFullTextPhrase(word)})) return std::nullopt;
        return found.sorted();
    }
    const auto prefix = folded(connection, word, codePoints);
    if (!prefix || !addTrigramStarts(connection, *prefix, cap, found)) return std::nullopt;
    const std::string key = asciiLower(word);
    for (const TailIndex& index : tailIndexes) {
        if (!addTails(connection, index, key, codePoints, found)) return std::nullopt;
    }
    return found.sorted();
}

}  // namespace marrowdeck
