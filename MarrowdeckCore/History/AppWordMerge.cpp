#include "MarrowdeckCore/History/AppWordMerge.h"

#include <algorithm>
#include <limits>

#include "MarrowdeckCore/Database/Row.h"
#include "MarrowdeckCore/Database/Statement.h"
#include "MarrowdeckCore/History/FullTextMatcher.h"
#include "MarrowdeckCore/History/RecordCoding.h"

namespace marrowdeck {
namespace {

using Kind = SearchCondition::Kind;

// Rowids of one statement, newest first; a rowid that does not fall means the
// rows are not in rowid order after all.
class RowidStream {
public:
    RowidStream(const Connection& connection, const std::string& sql, int slot,
                const DatabaseArguments& arguments)
        : statement_(connection.cached(sql, slot)) {
        statement_.bind(arguments);
    }

    // False at the end.
    bool live() const { return live_; }
    std::int64_t rowid() const { return rowid_; }
    bool ordered() const { return ordered_; }

    void advance() {
        live_ = statement_.step();
        if (!live_) return;
        const std::int64_t next = statement_.int64(0);
        if (started_ && next >= rowid_) ordered_ = false;
        started_ = true;
        rowid_ = next;
    }

private:
    Statement& statement_;
    bool live_ = true;
    bool started_ = false;
    bool ordered_ = true;
    std::int64_t rowid_ = 0;
};

// The applications' rows as one stream: the greatest rowid of the streams of
// the passing values. A screenshot may pass by its application and by its
// name, so equal rowids of two streams are one row.
class MergedStreams {
public:
    explicit MergedStreams(std::vector<RowidStream> streams) : streams_(std::move(streams)) {
        for (RowidStream& stream : streams_) stream.advance();
    }

    bool ordered() const {
        return std::all_of(streams_.begin(), streams_.end(),
                           [](const RowidStream& s) { return s.ordered(); });
    }

    // The next rowid, newest first; none at the end.
    std::optional<std::int64_t> next() {
        std::optional<std::int64_t> top;
        for (const RowidStream& stream : streams_) {
            if (stream.live() && (!top || stream.rowid() > *top)) top = stream.rowid();
        }
        if (!top) return std::nullopt;
        for (RowidStream& stream : streams_) {
            if (stream.live() && stream.rowid() == *top) stream.advance();
        }
        return top;
    }

private:
    std::vector<RowidStream> streams_;
};

const SearchCondition* find(const std::vector<SearchCondition>& conditions, Kind kind) {
    const auto found = std::find_if(conditions.begin(), conditions.end(),
                                    [kind](const SearchCondition& c) { return c.kind == kind; });
    return found == conditions.end() ? nullptr : &*found;
}

// Of a word's trigrams, the one whose matches are sparsest among the newest
// rows: the rowid of its `sample`th newest match lies furthest back.
std::string sparsestTrigram(Statement& newest, const std::vector<std::string>& trigrams) {
    constexpr std::int64_t sample = 64;
    std::string sparsest = trigrams.front();
    std::optional<std::int64_t> furthest;
    for (const std::string& trigram : trigrams) {
        newest.reset();
        newest.bind({quoteFullTextPhrase(trigram), sample - 1});
        if (!newest.step()) return trigram;  // fewer matches than the sample
        const std::int64_t rowid = newest.int64(0);
        if (!furthest || rowid < *furthest) {
            furthest = rowid;
            sparsest = trigram;
        }
    }
    return sparsest;
}

// The rows that may hold the words: those holding the sparsest trigram of
// each word. Walking one trigram's matches costs a fifth of walking a word's,
// whose trigrams the index intersects and whose positions it compares; the
// index intersects a trigram of each word about as fast as it walks one.
std::string candidateQuery(const Connection& connection, const FullTextMatcher& matcher) {
    Statement& newest = connection.cached(
        "SELECT rowid FROM item_fts WHERE item_fts MATCH ? ORDER BY rowid DESC LIMIT 1 OFFSET ?");
    std::vector<std::string> chosen;
    for (const auto& tokens : matcher.wordTokens()) {
        std::string trigram = sparsestTrigram(newest, tokens);
        if (std::find(chosen.begin(), chosen.end(), trigram) == chosen.end())
            chosen.push_back(std::move(trigram));
    }
    std::string query;
    for (const std::string& trigram : chosen) {
        if (!query.empty()) query += " AND ";
        query += quoteFullTextPhrase(trigram);
    }
    return query;
}

}  // namespace

std::optional<std::vector<ClipboardItem>> mergeAppsAndWords(const Connection& connection,
                                                            const std::vector<SearchCondition>& conditions,
                                                            const std::vector<AppKey>& keys,
                                                            std::optional<std::int64_t> lowestRowid,
                                                            std::int64_t limit) {
    const SearchCondition* fullText = find(conditions, Kind::fullText);
    if (!fullText) return std::nullopt;
    // Rows holding one trigram of the words are read and tested for every
    // word as the index would match them.
    FullTextMatcher matcher(connection, fullText->phrases);
    if (!matcher.usable()) return std::nullopt;
    const std::int64_t lowest = lowestRowid.value_or(std::numeric_limits<std::int64_t>::min());

    RowidStream matches(
        connection, "SELECT rowid FROM item_fts WHERE item_fts MATCH ? AND rowid >= ? ORDER BY rowid DESC", 0,
        {candidateQuery(connection, matcher), lowest});
    matches.advance();

    std::vector<RowidStream> streams;
    // Streams of one text run side by side, each in a slot of its own.
    // A scope of one kind is tested in the index of screenshot names
    // itself, so rows of other kinds are never read there.
    const auto held = std::find_if(conditions.begin(), conditions.end(), appIndexesHold);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        DatabaseArguments arguments = appRowsArguments(keys[i]);
        std::string sql = "SELECT item.rowid " + appRowsFrom(keys[i]);
        if (held != conditions.end() && keys[i].screenshot) {
            sql += " AND " + held->sql;
            arguments.insert(arguments.end(), held->arguments.begin(), held->arguments.end());
        }
        streams.emplace_back(connection, sql + " ORDER BY item.lastUsedAt DESC, item.rowid DESC",
                             static_cast<int>(i), arguments);
    }
    MergedStreams apps(std::move(streams));

    // A row in both streams is read, and kept when it meets the other
    // conditions and holds the words.
    std::string readSql = "SELECT item.* FROM item WHERE item.rowid = ?";
    DatabaseArguments readArguments{std::int64_t{0}};
    for (const SearchCondition& condition : conditions) {
        if (condition.kind == Kind::apps || condition.kind == Kind::fullText) continue;
        readSql += " AND " + condition.sql;
        readArguments.insert(readArguments.end(), condition.arguments.begin(), condition.arguments.end());
    }
    auto read = connection.prepare(readSql);
    // The columns the full-text index holds, in its order.
    std::vector<int> indexed;
    for (const char* name : {"text", "ocrText", "sourceAppName", "originalFileName"}) {
        indexed.push_back(read.columnIndex(name).value());
    }
    std::vector<std::string> values(indexed.size());
    std::vector<const std::string*> columns(indexed.size());

    std::vector<ClipboardItem> items;
    const auto wanted =
        static_cast<std::size_t>(limit < 0 ? std::numeric_limits<std::int64_t>::max() : limit);
    // A page of items is moved once, not again at every growth.
    items.reserve(std::min<std::size_t>(wanted, 1000));
    std::optional<std::int64_t> app = apps.next();
    while (items.size() < wanted && app && *app >= lowest && matches.live()) {
        if (*app > matches.rowid()) {
            app = apps.next();
        } else if (*app < matches.rowid()) {
            matches.advance();
        } else {
            readArguments[0] = *app;
            read.reset();
            read.bind(readArguments);
            if (read.step()) {
                for (std::size_t i = 0; i < indexed.size(); ++i) {
                    columns[i] = nullptr;
                    if (read.isNull(indexed[i])) continue;
                    values[i] = read.text(indexed[i]);
                    columns[i] = &values[i];
                }
                const bool matched = matcher.matches(columns);
                if (!matcher.usable()) return std::nullopt;
                if (matched) items.push_back(readClipboardItem(Row(read)));
            }
            app = apps.next();
            matches.advance();
        }
        if (!matches.ordered() || !apps.ordered()) return std::nullopt;
    }
    return items;
}

}  // namespace marrowdeck
