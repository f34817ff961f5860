#include "MarrowdeckCore/History/AppFirstWalk.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>

#include "MarrowdeckCore/Database/Row.h"
#include "MarrowdeckCore/Database/Statement.h"
#include "MarrowdeckCore/History/FullTextMatcher.h"
#include "MarrowdeckCore/History/RecordCoding.h"

namespace marrowdeck {
namespace {

using Kind = SearchCondition::Kind;

// The normalised values exactly as the filter computes them, so that the
// indexes on them answer these expressions.
constexpr const char* nameValue = "REPLACE(LOWER(COALESCE(item.sourceAppName, '')), ' ', '')";
constexpr const char* bundleValue = "LOWER(COALESCE(item.sourceBundleID, ''))";
constexpr const char* prefixValue =
    "REPLACE(LOWER(SUBSTR(item.originalFileName, 1, INSTR(item.originalFileName || ' – ', ' – ') - 1)), ' ', "
    "'')";
constexpr const char* isScreenshot =
    "item.source IN ('screenshotFolder', 'screenshotClipboard') AND item.originalFileName IS NOT NULL";

// Past this many distinct values the listing costs more than it saves.
constexpr int manyValues = 256;

const SearchCondition* find(const std::vector<SearchCondition>& conditions, Kind kind) {
    const auto found = std::find_if(conditions.begin(), conditions.end(),
                                    [kind](const SearchCondition& c) { return c.kind == kind; });
    return found == conditions.end() ? nullptr : &*found;
}

// The distinct values of `column` among the rows `where` selects, one seek
// in the index each: the first, then each next after the one before.
class DistinctValues {
public:
    DistinctValues(const Connection& connection, const std::string& index, const std::string& where,
                   const char* column)
        : first_(connection.cached(select(index, where, column, false))),
          next_(connection.cached(select(index, where, column, true))) {}

    std::optional<std::string> next(const DatabaseArguments& arguments,
                                    const std::optional<std::string>& after) {
        Statement& statement = after ? next_ : first_;
        DatabaseArguments all = arguments;
        if (after) all.emplace_back(*after);
        statement.reset();
        statement.bind(all);
        if (!statement.step()) return std::nullopt;
        return statement.text(0);
    }

private:
    static std::string select(const std::string& index, const std::string& where, const char* column,
                              bool after) {
        return "SELECT " + std::string(column) + " FROM item INDEXED BY " + index + " WHERE " + where +
               (after ? std::string(" AND ") + column + " > ?" : std::string()) + " ORDER BY " + column +
               " LIMIT 1";
    }

    Statement& first_;
    Statement& next_;
};

// A LIKE whose pattern is bound makes SQLite prepare the statement again at
// every bind, to see whether the pattern allows a range of an index (none
// serves the filter's expressions). A unary plus, which leaves the value as it
// is, keeps SQLite from looking, so a kept statement runs as prepared.
std::string preparedOnce(std::string sql) {
    const std::string bound = "LIKE ?";
    const std::string plus = "LIKE +?";
    for (auto at = sql.find(bound); at != std::string::npos; at = sql.find(bound, at + plus.size())) {
        sql.replace(at, bound.size(), plus);
    }
    return sql;
}

// The values among `listed` that pass the filter, by the filter's own
// condition over rows made of them (the values are already normalised and
// normalise to themselves), in one statement, kept by the connection: its
// text changes only with the number of values.
std::vector<AppKey> passing(const Connection& connection, const SearchCondition& apps,
                            std::vector<AppKey> listed) {
    if (listed.empty()) return listed;
    std::string sql =
        "WITH keys(keyIndex, sourceAppName, sourceBundleID, source, originalFileName) AS (VALUES ";
    DatabaseArguments arguments;
    for (std::size_t i = 0; i < listed.size(); ++i) {
        sql += (i ? ", (" : "(") + std::to_string(i) + ", ?, ?, ?, ?)";
        const AppKey& key = listed[i];
        if (key.screenshot) {
            arguments.insert(arguments.end(), {nullptr, nullptr, "screenshotFolder", key.name});
        } else {
            arguments.insert(arguments.end(), {key.name, key.bundleID, nullptr, nullptr});
        }
    }
    sql += ") SELECT keyIndex FROM keys AS item WHERE " + preparedOnce(apps.sql) + " ORDER BY keyIndex";
    arguments.insert(arguments.end(), apps.arguments.begin(), apps.arguments.end());
    Statement& test = connection.cached(sql);
    test.reset();
    test.bind(arguments);
    std::vector<AppKey> found;
    while (test.step()) found.push_back(std::move(listed[static_cast<std::size_t>(test.int64(0))]));
    return found;
}

// Each name of `keys` once for each kind of its rows (content type and
// source, listed through the index of names and kinds, a few seeks each)
// that `scope` passes; screenshot prefixes as they are.
std::vector<AppKey> byKind(const Connection& connection, const SearchCondition& scope,
                           std::vector<AppKey> keys) {
    const std::string ofName = std::string(nameValue) + " = ? AND " + bundleValue + " = ?";
    DistinctValues types(connection, "item_on_app_kind_lastUsedAt", ofName, "item.contentType");
    DistinctValues sources(connection, "item_on_app_kind_lastUsedAt", ofName + " AND item.contentType = ?",
                           "item.source");
    std::vector<AppKey> listed;
    for (AppKey& key : keys) {
        if (key.screenshot) {
            listed.push_back(std::move(key));
            continue;
        }
        const DatabaseArguments name{key.name, key.bundleID};
        for (auto type = types.next(name, std::nullopt); type; type = types.next(name, type)) {
            const DatabaseArguments ofType{key.name, key.bundleID, *type};
            for (auto source = sources.next(ofType, std::nullopt); source;
                 source = sources.next(ofType, source)) {
                listed.push_back({false, key.name, key.bundleID, *type, *source});
            }
        }
    }
    if (listed.empty()) return listed;
    // The scope's own condition over rows made of the kinds.
    std::string sql = "WITH kinds(kindIndex, contentType, source) AS (VALUES ";
    DatabaseArguments arguments;
    for (std::size_t i = 0; i < listed.size(); ++i) {
        sql += (i ? ", (" : "(") + std::to_string(i) + ", ?, ?)";
        arguments.insert(arguments.end(), {listed[i].contentType, listed[i].source});
    }
    sql += ") SELECT kindIndex FROM kinds AS item WHERE " + scope.sql + " ORDER BY kindIndex";
    arguments.insert(arguments.end(), scope.arguments.begin(), scope.arguments.end());
    Statement& test = connection.cached(sql);
    test.reset();
    test.bind(arguments);
    std::vector<AppKey> found;
    std::vector<bool> passed(listed.size(), false);
    while (test.step()) passed[static_cast<std::size_t>(test.int64(0))] = true;
    for (std::size_t i = 0; i < listed.size(); ++i) {
        if (listed[i].screenshot || passed[i]) found.push_back(std::move(listed[i]));
    }
    return found;
}

// One application's rows newest first, with the conditions other than the
// filter and the words.
struct Stream {
    Statement& statement;
    bool live = false;
    std::string date;
    std::int64_t rowid = 0;
};

bool advance(Stream& stream) {
    stream.live = stream.statement.step();
    if (!stream.live) return true;
    // The walk compares dates as the text they are stored as.
    if (stream.statement.int64(2) != 1) return false;
    stream.rowid = stream.statement.int64(0);
    stream.date = stream.statement.text(1);
    return true;
}

bool newer(const Stream& a, const Stream& b) {
    return a.date != b.date ? a.date > b.date : a.rowid > b.rowid;
}

}  // namespace

std::string appRowsFrom(const AppKey& key) {
    if (!key.screenshot && !key.contentType.empty()) {
        return "FROM item INDEXED BY item_on_app_kind_lastUsedAt WHERE " + std::string(nameValue) +
               " = ? AND " + bundleValue + " = ? AND item.contentType = ? AND item.source = ?";
    }
    return key.screenshot ? "FROM item INDEXED BY item_on_screenshotApp_lastUsedAt WHERE " +
                                std::string(isScreenshot) + " AND " + prefixValue + " = ?"
                          : "FROM item INDEXED BY item_on_app_lastUsedAt WHERE " + std::string(nameValue) +
                                " = ? AND " + bundleValue + " = ?";
}

bool appIndexesHold(const SearchCondition& condition) {
    // The scopes of one kind test the content type or the source alone.
    return condition.kind == Kind::scope &&
           (condition.sql.rfind("item.contentType ", 0) == 0 || condition.sql.rfind("item.source ", 0) == 0);
}

DatabaseArguments appRowsArguments(const AppKey& key) {
    if (key.screenshot) return {key.name};
    if (!key.contentType.empty()) return {key.name, key.bundleID, key.contentType, key.source};
    return {key.name, key.bundleID};
}

std::optional<std::vector<AppKey>> appNameKeys(const Connection& connection) {
    std::vector<AppKey> listed;
    DistinctValues names(connection, "item_on_app_lastUsedAt", "1", nameValue);
    DistinctValues bundles(connection, "item_on_app_lastUsedAt", std::string(nameValue) + " = ?",
                           bundleValue);
    for (auto name = names.next({}, std::nullopt); name; name = names.next({}, name)) {
        for (auto bundle = bundles.next({*name}, std::nullopt); bundle;
             bundle = bundles.next({*name}, bundle)) {
            listed.push_back({false, *name, *bundle, {}, {}});
            if (listed.size() > static_cast<std::size_t>(manyValues)) return std::nullopt;
        }
    }
    return listed;
}

std::optional<std::vector<AppKey>> passingApps(const Connection& connection,
                                               const std::vector<SearchCondition>& conditions) {
    const SearchCondition* apps = find(conditions, Kind::apps);
    if (!apps) return std::nullopt;
    std::optional<std::vector<AppKey>> named = appNameKeys(connection);
    if (!named) return std::nullopt;
    std::vector<AppKey> listed = std::move(*named);
    const auto keep = [&](AppKey key) {
        listed.push_back(std::move(key));
        return listed.size() <= static_cast<std::size_t>(manyValues);
    };
    DistinctValues prefixes(connection, "item_on_screenshotApp_lastUsedAt", isScreenshot, prefixValue);
    for (auto prefix = prefixes.next({}, std::nullopt); prefix; prefix = prefixes.next({}, prefix)) {
        if (!keep({true, *prefix, {}, {}, {}})) return std::nullopt;
    }
    std::vector<AppKey> found = passing(connection, *apps, std::move(listed));
    const auto scope = std::find_if(conditions.begin(), conditions.end(), appIndexesHold);
    if (scope == conditions.end()) return found;
    return byKind(connection, *scope, std::move(found));
}

bool rareAmongRecent(const Connection& connection, const std::vector<AppKey>& keys, std::int64_t sample,
                     std::int64_t share) {
    std::vector<std::string> dates;
    for (const AppKey& key : keys) {
        DatabaseArguments arguments = appRowsArguments(key);
        arguments.emplace_back(sample);
        Statement& statement = connection.cached("SELECT item.lastUsedAt " + appRowsFrom(key) +
                                                 " ORDER BY item.lastUsedAt DESC LIMIT ?");
        statement.bind(arguments);
        while (statement.step()) dates.push_back(statement.text(0));
    }
    if (static_cast<std::int64_t>(dates.size()) < sample) return true;
    std::nth_element(dates.begin(), dates.begin() + (sample - 1), dates.end(), std::greater<>());
    const std::int64_t since = connection.integer(
        "SELECT count(*) FROM (SELECT 1 FROM item INDEXED BY item_on_lastUsedAt WHERE lastUsedAt >= ? LIMIT "
        "?)",
        {dates[static_cast<std::size_t>(sample - 1)], sample * share});
    return since >= sample * share;
}

std::optional<std::vector<ClipboardItem>> walkApps(const Connection& connection,
                                                   const std::vector<SearchCondition>& conditions,
                                                   const std::vector<AppKey>& keys, std::int64_t limit) {
    const SearchCondition* fullText = find(conditions, Kind::fullText);
    std::unique_ptr<FullTextMatcher> matcher;
    if (fullText) {
        matcher = std::make_unique<FullTextMatcher>(connection, fullText->phrases);
        if (!matcher->usable()) return std::nullopt;
    }
    std::vector<Stream> streams;
    // Streams of one text run side by side, each in a slot of its own.
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const AppKey& key = keys[i];
        // The streams read what their indexes hold (and what the other
        // conditions need); each row is read whole once, below, though a
        // screenshot may come in two streams.
        std::string sql =
            "SELECT item.rowid, item.lastUsedAt, typeof(item.lastUsedAt) = 'text' " + appRowsFrom(key);
        DatabaseArguments arguments = appRowsArguments(key);
        for (const SearchCondition& condition : conditions) {
            if (condition.kind == Kind::apps || condition.kind == Kind::fullText) continue;
            sql += " AND " + condition.sql;
            arguments.insert(arguments.end(), condition.arguments.begin(), condition.arguments.end());
        }
        sql += " ORDER BY item.lastUsedAt DESC, item.rowid DESC";
        Stream stream{connection.cached(sql, static_cast<int>(i)), false, {}, 0};
        stream.statement.reset();
        stream.statement.bind(arguments);
        if (!advance(stream)) return std::nullopt;
        streams.push_back(std::move(stream));
    }
    Statement& read = connection.cached("SELECT " + itemColumns() + " FROM item WHERE item.rowid = ?");
    IndexedColumns indexed(read);
    std::vector<ClipboardItem> items;
    const auto wanted =
        static_cast<std::size_t>(limit < 0 ? std::numeric_limits<std::int64_t>::max() : limit);
    std::optional<std::int64_t> previous;
    while (items.size() < wanted) {
        Stream* next = nullptr;
        for (Stream& stream : streams) {
            if (stream.live && (!next || newer(stream, *next))) next = &stream;
        }
        if (!next) break;
        // A screenshot can pass both by its application and by its name; its
        // two copies meet here, one after the other.
        if (next->rowid != previous) {
            previous = next->rowid;
            read.reset();
            read.bind({next->rowid});
            // The row is there: the stream found it in this same read.
            if (!read.step()) return std::nullopt;
            bool matched = true;
            if (matcher) {
                matched = matcher->matches(indexed.read(read));
                if (!matcher->usable()) return std::nullopt;
            }
            if (matched) items.push_back(readClipboardItemInOrder(read));
        }
        if (!advance(*next)) return std::nullopt;
    }
    return items;
}

}  // namespace marrowdeck
