/*
 * Tests a row's columns against the words in one of two ways. The constructor takes the trigram
 * tokenizer from the connection and prepares each word both as tokens and as folded text. For each
 * column, matches() searches for substrings when the words and the column are plain ASCII;
 * otherwise it tokenizes the column and looks for each word's run of tokens. Both ways overwrite
 * scratch members, so one matcher must not serve two threads at once.
 */
#include "MarrowdeckCore/History/FullTextMatcher.h"

#include <sqlite3.h>

#include <algorithm>

#include "MarrowdeckCore/Database/DatabaseError.h"

namespace marrowdeck {

// values_ gets its full size here and is never resized, so the pointers read() puts in columns_
// keep pointing at its elements.
IndexedColumns::IndexedColumns(const Statement& statement) : values_(names.size()), columns_(names.size()) {
    for (const char* name : names) indexes_.push_back(statement.columnIndex(name).value());
}

const std::vector<const std::string*>& IndexedColumns::read(const Statement& statement) {
    for (std::size_t i = 0; i < indexes_.size(); ++i) {
        columns_[i] = nullptr;
        if (statement.isNull(indexes_[i])) continue;
        values_[i] = statement.text(indexes_[i]);
        columns_[i] = &values_[i];
    }
    return columns_;
}

namespace {

fts5_api* fullTextApi(sqlite3* handle) {
    // The documented way to reach the full-text module of a connection.
    fts5_api* api = nullptr;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(handle, "SELECT fts5(?1)", -1, &statement, nullptr) == SQLITE_OK) {
        // The statement is run for its side effect: fts5() stores the API pointer in `api` through
        // this binding. If preparing fails, `api` stays null and the constructor throws.
        sqlite3_bind_pointer(statement, 1, static_cast<void*>(&api), "fts5_api_ptr", nullptr);
        sqlite3_step(statement);
    }
    sqlite3_finalize(statement);
    return api;
}

struct Collect {
    std::vector<std::string>* tokens;
    bool* usable;
};

int collectToken(void* context, int flags, const char* token, int length, int, int) {
    auto* collect = static_cast<Collect*>(context);
    // A token that shares a position would count as one more step in containsRun. The flag is
    // never set back, and a column tokenized in matches() can clear it too.
    if (flags & FTS5_TOKEN_COLOCATED) *collect->usable = false;
    collect->tokens->emplace_back(token, static_cast<std::size_t>(length));
    return SQLITE_OK;
}

// Plain ASCII without NUL: the tokenizer folds it as ASCII lower case and
// makes one character of each byte, so a phrase of such text matches exactly
// where the folded column holds it as a substring. (A NUL ends the tokenizer's
// reading; other bytes may fold to ASCII.)
bool isPlainAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return c != '\0' && static_cast<unsigned char>(c) < 0x80; });
}

void foldAscii(std::string_view text, std::string& folded) {
    folded.assign(text);
    for (char& c : folded) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
}

bool containsRun(const std::vector<std::string>& column, const std::vector<std::string>& phrase) {
    // "abcd" gives abc, bcd; the column "xabcd" gives xab, abc, bcd, so the run is found at index
    // 1. Both trigrams apart from each other would not match.
    return std::search(column.begin(), column.end(), phrase.begin(), phrase.end()) != column.end();
}

}  // namespace

FullTextMatcher::FullTextMatcher(const Connection& connection, const std::vector<std::string>& phrases)
    : api_(std::make_unique<fts5_tokenizer>()) {
    fts5_api* api = fullTextApi(connection.handle());
    void* userData = nullptr;
    if (!api || api->xFindTokenizer(api, "trigram", &userData, api_.get()) != SQLITE_OK ||
        api_->xCreate(userData, nullptr, 0, &tokenizer_) != SQLITE_OK) {
        throw DatabaseError(SQLITE_ERROR, "no trigram tokenizer");
    }
    for (const std::string& phrase : phrases) {
        Tokens tokens;
        // A phrase is read as a query, which for this tokenizer is the same
        // as a document.
        Collect collect{&tokens, &usable_};
        api_->xTokenize(tokenizer_, &collect, FTS5_TOKENIZE_QUERY, phrase.data(),
                        static_cast<int>(phrase.size()), collectToken);
        // A word under three characters, such as "ab", gives no trigram, and containsRun would
        // find its empty run in any column that has tokens.
        if (tokens.empty()) usable_ = false;
        phrases_.push_back(std::move(tokens));
    }
    plainPhrases_ = std::all_of(phrases.begin(), phrases.end(), isPlainAscii);
    for (const std::string& phrase : phrases) {
        foldedPhrases_.emplace_back();
        foldAscii(phrase, foldedPhrases_.back());
    }
}

FullTextMatcher::~FullTextMatcher() {
    if (tokenizer_) api_->xDelete(tokenizer_);
}

void FullTextMatcher::tokenize(std::string_view text, Tokens& tokens) {
    tokens.clear();
    Collect collect{&tokens, &usable_};
    api_->xTokenize(tokenizer_, &collect, FTS5_TOKENIZE_DOCUMENT, text.data(), static_cast<int>(text.size()),
                    collectToken);
}

bool FullTextMatcher::matches(const std::vector<const std::string*>& columns) {
    found_.assign(phrases_.size(), false);
    // Counts the words not yet found in any column: different words may match in different
    // columns, and with no words at all the row matches.
    std::size_t remaining = phrases_.size();
    for (const std::string* column : columns) {
        if (!column) continue;
        // Tokenizing costs several times a substring search.
        const bool plain = plainPhrases_ && isPlainAscii(*column);
        if (plain) {
            foldAscii(*column, folded_);
        } else {
            tokenize(*column, column_);
        }
        for (std::size_t i = 0; i < phrases_.size(); ++i) {
            if (found_[i]) continue;
            if (plain ? folded_.find(foldedPhrases_[i]) == std::string::npos
                      : !containsRun(column_, phrases_[i])) {
                continue;
            }
            found_[i] = true;
            if (--remaining == 0) return true;
        }
    }
    return remaining == 0;
}

}  // namespace marrowdeck
