#pragma once
// Tests single rows against the words of a search exactly as the full-text
// index would match them, without asking the index.
//
// Asking the index about one row costs a seek in every segment of the index
// for every trigram of the words (about 50 µs per trigram in a large
// history), while running the index's own tokenizer over the row's indexed
// columns costs a few microseconds. Walks over few rows (the pinned items, a
// folder) test their rows here.
//
// A word matches when its trigrams occur at consecutive positions of one
// column, as the quoted phrase of the full-text condition does; every word
// must match. The tokenizer is the one the index was built with ("trigram",
// no options), taken from the connection, so case folding and the handling of
// any byte sequence are the index's own.
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "MarrowdeckCore/Database/Connection.h"

struct Fts5Tokenizer;
struct fts5_tokenizer;

namespace marrowdeck {

// The columns of `item` the full-text index holds, in its order, read from
// the row a statement over `item` stands on.
class IndexedColumns {
public:
    static constexpr std::array<const char*, 4> names{"text", "ocrText", "sourceAppName", "originalFileName"};

    // `statement` selects every indexed column.
    explicit IndexedColumns(const Statement& statement);

    // The columns of the row `statement` stands on; a NULL one is a null
    // pointer. Valid until the next read.
    const std::vector<const std::string*>& read(const Statement& statement);

private:
    std::vector<int> indexes_;
    std::vector<std::string> values_;
    std::vector<const std::string*> columns_;
};

class FullTextMatcher {
public:
    // `phrases` are the words as the full-text query quotes them. Throws
    // DatabaseError when the connection has no trigram tokenizer.
    FullTextMatcher(const Connection& connection, const std::vector<std::string>& phrases);
    ~FullTextMatcher();
    FullTextMatcher(const FullTextMatcher&) = delete;
    FullTextMatcher& operator=(const FullTextMatcher&) = delete;

    // False when a word gives no trigram or the tokenizer reports tokens that
    // share a position: the matcher cannot then answer as the index does.
    bool usable() const { return usable_; }

    // The tokens of each word, in order: a row that matches holds each of
    // them.
    const std::vector<std::vector<std::string>>& wordTokens() const { return phrases_; }

    // Whether the row whose indexed columns are `columns` (absent ones as
    // null pointers) matches every word.
    bool matches(const std::vector<const std::string*>& columns);

private:
    using Tokens = std::vector<std::string>;
    void tokenize(std::string_view text, Tokens& tokens);

    std::unique_ptr<fts5_tokenizer> api_;
    Fts5Tokenizer* tokenizer_ = nullptr;
    std::vector<Tokens> phrases_;
    Tokens column_;
    std::vector<bool> found_;
    // The phrases folded, for columns of plain ASCII when all phrases are.
    bool plainPhrases_ = false;
    std::vector<std::string> foldedPhrases_;
    std::string folded_;
    bool usable_ = true;
};

}  // namespace marrowdeck
