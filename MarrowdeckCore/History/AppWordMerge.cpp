#include "MarrowdeckCore/History/AppWordMerge.h"

#include <algorithm>
#include <functional>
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

// The newest rows sampled to judge how dense a stream of rows is.
constexpr std::int64_t densitySample = 64;
// A row walked, read whole and tested for the words, costs about as much as
// this many entries of the candidates' stream (measured at 200,000 items).
constexpr std::int64_t walkedRowCost = 16;

// A trigram with the rowid of its `densitySample`th newest match, none when
// it has fewer matches.
struct SampledTrigram {
    std::string trigram;
    std::optional<std::int64_t> sampleEnd;
};

// Of a word's trigrams, the one whose matches are sparsest among the newest
// rows: the rowid of its `densitySample`th newest match lies furthest back.
SampledTrigram sparsestTrigram(Statement& newest, const std::vector<std::string>& trigrams) {
    SampledTrigram sparsest{trigrams.front(), std::nullopt};
    for (const std::string& trigram : trigrams) {
        newest.reset();
        newest.bind({quoteFullTextPhrase(trigram), densitySample - 1});
        if (!newest.step()) return {trigram, std::nullopt};  // fewer matches than the sample
        const std::int64_t rowid = newest.int64(0);
        if (!sparsest.sampleEnd || rowid < *sparsest.sampleEnd) sparsest = {trigram, rowid};
    }
    return sparsest;
}

// The rows that may hold the words: those holding the sparsest trigram of
// each word. Walking one trigram's matches costs a fifth of walking a word's,
// whose trigrams the index intersects and whose positions it compares; the
// index intersects a trigram of each word about as fast as it walks one.
struct Candidates {
    std::string query;
    // The lowest of the words' sample ends: the sparsest word's trigram
    // stream, whose walk bounds the merge's; none when one has fewer
    // matches than the sample.
    std::optional<std::int64_t> sampleEnd;
};

Candidates candidateRows(const Connection& connection, const FullTextMatcher& matcher) {
    Statement& newest = connection.cached(
        "SELECT rowid FROM item_fts WHERE item_fts MATCH ? ORDER BY rowid DESC LIMIT 1 OFFSET ?");
    std::vector<std::string> chosen;
    Candidates found;
    bool sampled = true;
    for (const auto& tokens : matcher.wordTokens()) {
        SampledTrigram trigram = sparsestTrigram(newest, tokens);
        sampled = sampled && trigram.sampleEnd;
        if (trigram.sampleEnd && (!found.sampleEnd || *trigram.sampleEnd < *found.sampleEnd))
            found.sampleEnd = trigram.sampleEnd;
        if (std::find(chosen.begin(), chosen.end(), trigram.trigram) == chosen.end())
            chosen.push_back(std::move(trigram.trigram));
    }
    if (!sampled) found.sampleEnd.reset();
    for (const std::string& trigram : chosen) {
        if (!found.query.empty()) found.query += " AND ";
        found.query += quoteFullTextPhrase(trigram);
    }
    return found;
}

// The rowids of one application value's rows, newest first, below
// `belowRowid` when given. A scope of one kind is tested in the index of
// screenshot names itself, so rows of other kinds are never read there.
SearchStatement appRowids(const AppKey& key, const std::vector<SearchCondition>& conditions,
                          std::optional<std::int64_t> belowRowid = {}) {
    SearchStatement statement{"SELECT item.rowid " + appRowsFrom(key), appRowsArguments(key)};
    const auto held = std::find_if(conditions.begin(), conditions.end(), appIndexesHold);
    if (held != conditions.end() && key.screenshot) {
        statement.sql += " AND " + held->sql;
        statement.arguments.insert(statement.arguments.end(), held->arguments.begin(), held->arguments.end());
    }
    if (belowRowid) {
        // The row's date lets the index start there; its rows of the same
        // date with higher rowids come before it.
        statement.sql +=
            " AND item.lastUsedAt <= (SELECT below.lastUsedAt FROM item AS below WHERE below.rowid = ?)"
            " AND item.rowid < ?";
        statement.arguments.insert(statement.arguments.end(), {*belowRowid, *belowRowid});
    }
    statement.sql += " ORDER BY item.lastUsedAt DESC, item.rowid DESC";
    return statement;
}

}  // namespace

std::optional<std::vector<ClipboardItem>> mergeAppsAndWords(const Connection& connection,
                                                            const std::vector<SearchCondition>& conditions,
                                                            const std::vector<AppKey>& keys,
                                                            std::optional<std::int64_t> lowestRowid,
                                                            std::int64_t limit, const std::string& candidates,
                                                            std::optional<std::int64_t> belowRowid) {
    const SearchCondition* fullText = find(conditions, Kind::fullText);
    if (!fullText) return std::nullopt;
    // Rows holding one trigram of the words are read and tested for every
    // word as the index would match them.
    FullTextMatcher matcher(connection, fullText->phrases);
    if (!matcher.usable()) return std::nullopt;
    const std::int64_t lowest = lowestRowid.value_or(std::numeric_limits<std::int64_t>::min());

    const std::int64_t highest = belowRowid ? *belowRowid - 1 : std::numeric_limits<std::int64_t>::max();
    RowidStream matches(
        connection,
        "SELECT rowid FROM item_fts WHERE item_fts MATCH ? AND rowid >= ? AND rowid <= ? ORDER BY rowid DESC",
        0, {candidates.empty() ? candidateRows(connection, matcher).query : candidates, lowest, highest});
    matches.advance();

    std::vector<RowidStream> streams;
    // Streams of one text run side by side, each in a slot of its own.
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const SearchStatement rowids = appRowids(keys[i], conditions, belowRowid);
        streams.emplace_back(connection, rowids.sql, static_cast<int>(i), rowids.arguments);
    }
    MergedStreams apps(std::move(streams));

    // A row in both streams is read, and kept when it meets the other
    // conditions and holds the words.
    std::string readSql = "SELECT " + itemColumns() + " FROM item WHERE item.rowid = ?";
    DatabaseArguments readArguments{std::int64_t{0}};
    for (const SearchCondition& condition : conditions) {
        if (condition.kind == Kind::apps || condition.kind == Kind::fullText) continue;
        readSql += " AND " + condition.sql;
        readArguments.insert(readArguments.end(), condition.arguments.begin(), condition.arguments.end());
    }
    Statement& read = connection.cached(readSql);
    IndexedColumns indexed(read);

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
                const bool matched = matcher.matches(indexed.read(read));
                if (!matcher.usable()) return std::nullopt;
                if (matched) items.push_back(readClipboardItemInOrder(read));
            }
            app = apps.next();
            matches.advance();
        }
        if (!matches.ordered() || !apps.ordered()) return std::nullopt;
    }
    return items;
}

AppWordEstimate estimateAppWords(const Connection& connection, const std::vector<SearchCondition>& conditions,
                                 const std::vector<AppKey>& keys) {
    const SearchCondition* fullText = find(conditions, Kind::fullText);
    if (!fullText) return {};
    FullTextMatcher matcher(connection, fullText->phrases);
    if (!matcher.usable()) return {};
    const Candidates words = candidateRows(connection, matcher);
    AppWordEstimate estimate{false, words.query};
    // A word's trigram in fewer rows than the sample makes the merge's
    // stream as short.
    if (!words.sampleEnd) return estimate;
    // The applications' newest rows, and how far back the sample reaches.
    std::vector<std::int64_t> newest;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        SearchStatement rowids = appRowids(keys[i], conditions);
        rowids.arguments.emplace_back(densitySample);
        Statement& statement = connection.cached(rowids.sql + " LIMIT ?", static_cast<int>(i));
        statement.reset();
        statement.bind(rowids.arguments);
        while (statement.step()) newest.push_back(statement.int64(0));
    }
    // Fewer rows than the sample: the walk reads them all at once.
    if (static_cast<std::int64_t>(newest.size()) < densitySample) {
        estimate.walkReadsLess = true;
        return estimate;
    }
    std::nth_element(newest.begin(), newest.begin() + (densitySample - 1), newest.end(), std::greater<>());
    const std::int64_t appEnd = newest[static_cast<std::size_t>(densitySample - 1)];
    const std::int64_t top = connection.integer("SELECT max(rowid) FROM item");
    // The same number of rows over each span: the longer span is the
    // sparser stream.
    estimate.walkReadsLess = top - appEnd + 1 > (top - *words.sampleEnd + 1) * walkedRowCost;
    return estimate;
}

}  // namespace marrowdeck
