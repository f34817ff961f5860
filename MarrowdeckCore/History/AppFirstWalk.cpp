#include "MarrowdeckCore/History/AppFirstWalk.h"

#include <algorithm>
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
    "REPLACE(LOWER(SUBSTR(item.originalFileName, 1, INSTR(item.originalFileName || ' – ', ' – ') - 1)), ' ', '')";
constexpr const char* isScreenshot =
    "item.source IN ('screenshotFolder', 'screenshotClipboard') AND item.originalFileName IS NOT NULL";

// Past this many distinct values the listing costs more than it saves.
constexpr int manyValues = 256;

const SearchCondition* find(const std::vector<SearchCondition>& conditions, Kind kind)
{
    const auto found = std::find_if(conditions.begin(), conditions.end(),
                                    [kind](const SearchCondition& c) { return c.kind == kind; });
    return found == conditions.end() ? nullptr : &*found;
}

std::string fromIndex(bool screenshot)
{
    return screenshot ? "FROM item INDEXED BY item_on_screenshotApp_lastUsedAt WHERE " + std::string(isScreenshot) +
                            " AND " + prefixValue + " = ?"
                      : "FROM item INDEXED BY item_on_app_lastUsedAt WHERE " + std::string(nameValue) + " = ? AND " +
                            bundleValue + " = ?";
}

DatabaseArguments keyArguments(const AppKey& key)
{
    if (key.screenshot) return {key.name};
    return {key.name, key.bundleID};
}

// The next distinct value of `column` after `after` (the first without it)
// among the rows `where` selects, by one seek in the index.
std::optional<std::string> nextValue(const Connection& connection, const std::string& index, const std::string& where,
                                     DatabaseArguments arguments, const char* column,
                                     const std::optional<std::string>& after)
{
    std::string sql = "SELECT " + std::string(column) + " FROM item INDEXED BY " + index + " WHERE " + where;
    if (after) {
        sql += std::string(" AND ") + column + " > ?";
        arguments.emplace_back(*after);
    }
    sql += std::string(" ORDER BY ") + column + " LIMIT 1";
    auto statement = connection.prepare(sql);
    statement.bind(arguments);
    if (!statement.step()) return std::nullopt;
    return statement.text(0);
}

// Whether a row with these values passes the filter, by the filter's own
// condition; the values are already normalised and normalise to themselves.
bool passes(const Connection& connection, const std::string& test, const SearchCondition& apps, const AppKey& key)
{
    DatabaseArguments arguments;
    if (key.screenshot) {
        arguments = {nullptr, nullptr, "screenshotFolder", key.name};
    } else {
        arguments = {key.name, key.bundleID, nullptr, nullptr};
    }
    arguments.insert(arguments.end(), apps.arguments.begin(), apps.arguments.end());
    return connection.integer(test, arguments) == 1;
}

// One application's rows newest first, with the conditions other than the
// filter and the words.
struct Stream {
    Statement statement;
    bool live = false;
    std::string date;
    std::int64_t rowid = 0;
};

bool advance(Stream& stream)
{
    stream.live = stream.statement.step();
    if (!stream.live) return true;
    // The walk compares dates as the text they are stored as.
    if (stream.statement.int64(2) != 1) return false;
    stream.rowid = stream.statement.int64(0);
    stream.date = stream.statement.text(1);
    return true;
}

bool newer(const Stream& a, const Stream& b)
{
    return a.date != b.date ? a.date > b.date : a.rowid > b.rowid;
}

}  // namespace

std::optional<AppRows> passingApps(const Connection& connection, const std::vector<SearchCondition>& conditions,
                                   std::int64_t rowCap)
{
    const SearchCondition* apps = find(conditions, Kind::apps);
    if (!apps) return std::nullopt;
    const std::string test =
        "SELECT EXISTS (SELECT 1 FROM (SELECT ? AS sourceAppName, ? AS sourceBundleID, ? AS source, "
        "? AS originalFileName) AS item WHERE " + apps->sql + ")";
    AppRows found;
    int listed = 0;
    const auto keep = [&](AppKey key) {
        if (passes(connection, test, *apps, key)) found.keys.push_back(std::move(key));
        return ++listed <= manyValues;
    };
    for (auto name = nextValue(connection, "item_on_app_lastUsedAt", "1", {}, nameValue, std::nullopt); name;
         name = nextValue(connection, "item_on_app_lastUsedAt", "1", {}, nameValue, name)) {
        const std::string where = std::string(nameValue) + " = ?";
        for (auto bundle = nextValue(connection, "item_on_app_lastUsedAt", where, {*name}, bundleValue, std::nullopt);
             bundle; bundle = nextValue(connection, "item_on_app_lastUsedAt", where, {*name}, bundleValue, bundle)) {
            if (!keep({false, *name, *bundle})) return std::nullopt;
        }
    }
    for (auto prefix = nextValue(connection, "item_on_screenshotApp_lastUsedAt", isScreenshot, {}, prefixValue,
                                 std::nullopt);
         prefix; prefix = nextValue(connection, "item_on_screenshotApp_lastUsedAt", isScreenshot, {}, prefixValue,
                                    prefix)) {
        if (!keep({true, *prefix, {}})) return std::nullopt;
    }
    for (const AppKey& key : found.keys) {
        if (found.rows >= rowCap) break;
        DatabaseArguments arguments = keyArguments(key);
        arguments.emplace_back(rowCap - found.rows);
        found.rows += connection.integer("SELECT count(*) FROM (SELECT 1 " + fromIndex(key.screenshot) + " LIMIT ?)",
                                         arguments);
    }
    return found;
}

std::optional<std::vector<ClipboardItem>> walkApps(const Connection& connection,
                                                   const std::vector<SearchCondition>& conditions,
                                                   const std::vector<AppKey>& keys, std::int64_t limit)
{
    const SearchCondition* fullText = find(conditions, Kind::fullText);
    std::unique_ptr<FullTextMatcher> matcher;
    if (fullText) {
        matcher = std::make_unique<FullTextMatcher>(connection, fullText->phrases);
        if (!matcher->usable()) return std::nullopt;
    }
    std::vector<Stream> streams;
    for (const AppKey& key : keys) {
        std::string sql = "SELECT item.rowid, item.lastUsedAt, typeof(item.lastUsedAt) = 'text', item.* " +
                          fromIndex(key.screenshot);
        DatabaseArguments arguments = keyArguments(key);
        for (const SearchCondition& condition : conditions) {
            if (condition.kind == Kind::apps || condition.kind == Kind::fullText) continue;
            sql += " AND " + condition.sql;
            arguments.insert(arguments.end(), condition.arguments.begin(), condition.arguments.end());
        }
        sql += " ORDER BY item.lastUsedAt DESC, item.rowid DESC";
        Stream stream{connection.prepare(sql), false, {}, 0};
        stream.statement.bind(arguments);
        if (!advance(stream)) return std::nullopt;
        streams.push_back(std::move(stream));
    }
    std::vector<int> indexed;
    if (!streams.empty()) {
        for (const char* name : {"text", "ocrText", "sourceAppName", "originalFileName"}) {
            indexed.push_back(streams.front().statement.columnIndex(name).value());
        }
    }
    std::vector<std::string> values(indexed.size());
    std::vector<const std::string*> columns(indexed.size());
    std::vector<ClipboardItem> items;
    const auto wanted = static_cast<std::size_t>(limit < 0 ? std::numeric_limits<std::int64_t>::max() : limit);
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
            bool matched = true;
            if (matcher) {
                for (std::size_t i = 0; i < indexed.size(); ++i) {
                    columns[i] = nullptr;
                    if (next->statement.isNull(indexed[i])) continue;
                    values[i] = next->statement.text(indexed[i]);
                    columns[i] = &values[i];
                }
                matched = matcher->matches(columns);
                if (!matcher->usable()) return std::nullopt;
            }
            if (matched) items.push_back(readClipboardItem(Row(next->statement)));
        }
        if (!advance(*next)) return std::nullopt;
    }
    return items;
}

}  // namespace marrowdeck
