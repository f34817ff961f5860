/*
 * Checks what history searches return and in which order: words typed by the user, scopes,
 * application filters, date ranges and application-name completions. Each test records items at
 * chosen minutes, so the expected lists also prove that the latest use comes first. Plain words go
 * through find, while filters and dates need a SearchQuery passed to search; both results are
 * reduced to strings by texts. Several tests feed in characters with a meaning in SQL patterns or
 * full-text queries, and NUL bytes, which must all be matched as ordinary text.
 */
#include <gtest/gtest.h>

#include "HistoryTestSupport.h"
#include "MarrowdeckCore/History/HistoryRepository.h"
#include "MarrowdeckCore/History/SearchQuery.h"

using namespace marrowdeck;
using namespace historytest;

namespace {

class HistoryRepositorySearchTest : public testing::Test {
protected:
    // Records an item used `minutes` after the base instant.
    ClipboardItem add(const std::string& text, int minutes, std::function<void(ClipboardItem&)> change = {}) {
        auto item = textItem(text, at(std::chrono::minutes(minutes)));
        // The change has to run before recordItem, so that the altered fields are what gets
        // stored. It may also replace the times set from the minutes.
        if (change) change(item);
        repository.recordItem(item);
        return item;
    }

    std::vector<std::string> texts(const std::vector<ClipboardItem>& items) {
        std::vector<std::string> result;
        // Image items carry no text, so they are recognised by their preview. Tests that expect
        // images in a list therefore give them a telling preview.
        for (const auto& item : items) result.push_back(item.text.value_or(item.preview));
        return result;
    }

    std::vector<std::string> find(const std::string& text, SearchScope scope = SearchScope::all(),
                                  std::int64_t limit = 300) {
        return texts(repository.searchText(text, scope, limit));
    }

    std::shared_ptr<HistoryDatabase> database = memoryDatabase();
    HistoryRepository repository{database};
};

using Texts = std::vector<std::string>;

}  // namespace

TEST_F(HistoryRepositorySearchTest, AnEmptyQueryListsTheNewestFirstUpToTheLimit) {
    add("older", 1);
    add("newest", 3);
    add("middle", 2);
    EXPECT_EQ(find(""), (Texts{"newest", "middle", "older"}));
    // A query of spaces alone counts as empty. The limit cuts after sorting: "middle" was recorded
    // last but used before "newest", and "older" is the one dropped.
    EXPECT_EQ(find("   ", SearchScope::all(), 2), (Texts{"newest", "middle"}));
}

TEST_F(HistoryRepositorySearchTest, LongWordsMatchAsCaseInsensitiveSubstringsOfAnyIndexedColumn) {
    add("The Invoice for May", 1);
    add("image", 2, [](ClipboardItem& i) { i.ocrText = "scanned INVOICE"; });
    add("from app", 3, [](ClipboardItem& i) { i.sourceAppName = "Invoicer"; });
    add("file", 4, [](ClipboardItem& i) { i.originalFileName = "invoice-2024.pdf"; });
    add("unrelated", 5);
    add("Grüße ÄÖÜ", 6);
    // The four hits come from four different columns: file name, application name, recognised text
    // and the text itself. "Invoicer" shows that the word may be part of a longer one.
    EXPECT_EQ(find("invoice"), (Texts{"file", "from app", "image", "The Invoice for May"}));
    // Every word has to occur in the same item, in the middle of a word if need be: "voice" is
    // found inside "Invoice".
    EXPECT_EQ(find("voice may"), (Texts{"The Invoice for May"}));
    // Case folding must cover letters beyond ASCII too, which SQLite's own LIKE does not do by
    // default.
    EXPECT_EQ(find("äöü"), (Texts{"Grüße ÄÖÜ"}));
}

TEST_F(HistoryRepositorySearchTest, ShortWordsMatchWithLike) {
    add("a 5% discount", 1);
    add("a 50 discount", 2);
    add("x_y", 3);
    add("xay", 4);
    // As a wildcard, the percent sign would also let "a 50 discount" through, so it has to be
    // escaped.
    EXPECT_EQ(find("5%"), (Texts{"a 5% discount"}));
    // An unescaped underscore stands for any single character and would match all four items.
    EXPECT_EQ(find("_"), (Texts{"x_y"}));
    // A two-character word and a longer one are combined in one query, and both conditions must
    // hold.
    EXPECT_EQ(find("5% disc"), (Texts{"a 5% discount"}));
}

TEST_F(HistoryRepositorySearchTest, ScopesNarrowTheSearch) {
    const auto folder = repository.createFolder("Work");
    add("plain text", 1);
    add("https://example.com", 2, [](ClipboardItem& i) { i.contentType = ContentType::url; });
    auto shot = imageItem("shot text", at(std::chrono::minutes(3)));
    shot.preview = "shot";
    repository.recordItem(shot);
    auto download = imageItem("download text", at(std::chrono::minutes(4)));
    download.source = ItemSource::download;
    download.preview = "download";
    repository.recordItem(download);
    add("pinned text", 5, [](ClipboardItem& i) { i.isPinned = true; });
    add("filed text", 6, [&](ClipboardItem& i) { i.folderID = folder.id; });

    // The text scope takes in links as well as pinned and filed texts; only the two images are
    // left out.
    EXPECT_EQ(find("", SearchScope::text()),
              (Texts{"filed text", "pinned text", "https://example.com", "plain text"}));
    EXPECT_EQ(find("", SearchScope::images()), (Texts{"download", "shot"}));
    // The source separates the two images: imageItem makes a screenshot unless the source is
    // changed, as was done for the download.
    EXPECT_EQ(find("", SearchScope::screenshots()), (Texts{"shot"}));
    EXPECT_EQ(find("", SearchScope::pinned()), (Texts{"pinned text"}));
    EXPECT_EQ(find("", SearchScope::folder(folder.id)), (Texts{"filed text"}));
    // Scope and words apply together. "plain text" and "filed text" contain the word too but are
    // not pinned.
    EXPECT_EQ(find("text", SearchScope::pinned()), (Texts{"pinned text"}));
    // An unknown folder gives an empty list, not an error and not the unfiltered history.
    EXPECT_EQ(find("", SearchScope::folder("NO-SUCH-FOLDER")), Texts{});
}

TEST_F(HistoryRepositorySearchTest, ApplicationFiltersMatchNameBundleOrScreenshotFileName) {
    add("by name", 1, [](ClipboardItem& i) { i.sourceAppName = "Team Chat"; });
    add("by bundle", 2, [](ClipboardItem& i) { i.sourceBundleID = "org.example.Chatter"; });
    auto shot = imageItem("by screenshot name", at(std::chrono::minutes(3)));
    shot.preview = "by screenshot name";
    // A screenshot's file name can name the application it shows, so the filter looks there as
    // well. The download below has a similar file name but must not match, because its source is
    // not a screenshot.
    shot.originalFileName = "Team Chat – general – 3 May 10:15";
    repository.recordItem(shot);
    auto download = imageItem("download with the name", at(std::chrono::minutes(4)));
    download.preview = "download with the name";
    download.source = ItemSource::download;
    download.originalFileName = "Team Chat – general.png";
    repository.recordItem(download);
    add("other", 5, [](ClipboardItem& i) { i.sourceAppName = "Mail"; });

    SearchQuery query;
    query.apps = {"chat"};
    EXPECT_EQ(texts(repository.search(query, SearchScope::all(), 300)),
              (Texts{"by screenshot name", "by bundle", "by name"}));
    // Several applications widen the result: one match is enough. "teamchat" finds "Team Chat"
    // because spaces are ignored, while "org.example.Chatter" matches neither filter and drops
    // out.
    query.apps = {"teamchat", "mail"};
    EXPECT_EQ(texts(repository.search(query, SearchScope::all(), 300)),
              (Texts{"other", "by screenshot name", "by name"}));
}

TEST_F(HistoryRepositorySearchTest, ADateRangeMatchesCreationOrLastUse) {
    const auto day = at(-10h);  // midnight of the base day
    add("created before, used today", 0, [&](ClipboardItem& i) { i.createdAt = day - std::chrono::days{7}; });
    // Created at 01:00 on the day and used at 01:00 on the next. The creation time alone brings it
    // in, but the later use puts it first in the list.
    add("created today, used tomorrow", 0, [&](ClipboardItem& i) {
        i.createdAt = day + 1h;
        i.lastUsedAt = day + std::chrono::days{1} + 1h;
    });
    add("last week", 0, [&](ClipboardItem& i) {
        i.createdAt = day - std::chrono::days{7};
        i.lastUsedAt = day - std::chrono::days{6};
    });
    // Both times equal the end of the range. The range is half-open, so an item dated exactly at
    // the next midnight belongs to the next day.
    add("at the end, excluded", 0, [&](ClipboardItem& i) {
        i.createdAt = day + std::chrono::days{1};
        i.lastUsedAt = day + std::chrono::days{1};
    });
    SearchQuery query;
    query.dateRange = DateRange{day, day + std::chrono::days{1}};
    query.dateLabel = "Today";
    EXPECT_EQ(texts(repository.search(query, SearchScope::all(), 300)),
              (Texts{"created today, used tomorrow", "created before, used today"}));
}

TEST_F(HistoryRepositorySearchTest, AnyTypedTextSearchesLiterallyAndNeverThrows) {
    // Holds most of the special characters queried below as plain text. A query may find this row
    // or nothing, but a hit on "plain" would mean that some character was treated as a wildcard or
    // operator.
    add("say \"hi\" NEAR(x) OR y* 100% a_b c\\d ^col:", 1);
    add("plain", 2);
    // Covers full-text operators and unbalanced quotes or brackets, LIKE wildcards and the
    // backslash, an SQL quote, NUL bytes, broken UTF-8, and text outside Latin script or with a
    // combining accent. The NUL string needs its explicit length, since construction from a plain
    // literal would stop at the first NUL.
    const std::vector<std::string> queries{"\"",
                                           "\"\"",
                                           "\"hi\"",
                                           "NEAR(",
                                           "NEAR(x",
                                           "OR",
                                           "AND",
                                           "NOT",
                                           "*",
                                           "y*",
                                           "col:",
                                           "^col",
                                           "100%",
                                           "%",
                                           "_",
                                           "a_b",
                                           "\\",
                                           "c\\d",
                                           "'",
                                           "');--",
                                           "(",
                                           ")",
                                           "{",
                                           "}",
                                           "-x",
                                           "+",
                                           ":",
                                           "NEAR(x) OR",
                                           std::string("\0\0\0", 3),
                                           "\xFF\xFE\xFD",
                                           "\xC3",
                                           "日本語",
                                           "e\xCC\x81"};
    for (const auto& query : queries) {
        std::vector<std::string> found;
        EXPECT_NO_THROW(found = find(query)) << query;
        for (const auto& text : found)
            EXPECT_EQ(text, "say \"hi\" NEAR(x) OR y* 100% a_b c\\d ^col:") << query;
    }
    // The loop above would also pass if every search came back empty, so these queries must really
    // find the row.
    EXPECT_EQ(find("NEAR(x) OR y*").size(), 1u);
    EXPECT_EQ(find("100%").size(), 1u);
    EXPECT_EQ(find("c\\d").size(), 1u);
    EXPECT_EQ(find("\"hi\"").size(), 1u);
    // The row has single percent signs and underscores but no such runs. Read as wildcards, both
    // queries would match every item.
    EXPECT_TRUE(find("%%%").empty());
    EXPECT_TRUE(find("__").empty());
}

TEST_F(HistoryRepositorySearchTest, NulBytesInShortWordsAndApplicationFiltersMatchLiterally) {
    using namespace std::string_literals;
    // The control for the cases below: cut at the NUL, the query "a\0" would become "a" and find
    // "banana". The s suffix keeps the bytes after a NUL in the string.
    add("banana", 1, [](ClipboardItem& i) { i.sourceAppName = "Chat"; });
    add("xa\0y"s, 2);
    add("XA\0Z"s, 3);
    add("ocr", 4, [](ClipboardItem& i) { i.ocrText = "o\0cr"s; });
    add("named", 5, [](ClipboardItem& i) { i.sourceAppName = "Ch\0at"s; });
    add("bundle", 6, [](ClipboardItem& i) { i.sourceBundleID = "org.a\0b"s; });
    auto shot = imageItem("shot", at(std::chrono::minutes(7)));
    shot.originalFileName = "Chat – window – 3 May";
    repository.recordItem(shot);

    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> apps;
        Texts expected;
    };
    // A lone NUL as a word finds the application name, the recognised text and both texts, but not
    // "bundle": bundle ids are compared only by application filters. As a filter it finds "bundle"
    // and "named" instead. In the last case "ba" matches only "banana", whose application "Chat"
    // has no NUL, so nothing is left.
    const std::vector<Case> cases{
        {"word ending in NUL, any case", "a\0"s, {}, {"XA\0Z"s, "xa\0y"s}},
        {"word starting with NUL", "\0y"s, {}, {"xa\0y"s}},
        {"NUL alone, any column", "\0"s, {}, {"named", "ocr", "XA\0Z"s, "xa\0y"s}},
        {"no such pair", "b\0"s, {}, {}},
        {"filter of NUL alone", "", {"\0"s}, {"bundle", "named"}},
        {"filter with NUL inside", "", {"h\0a"s}, {"named"}},
        {"filter in capitals", "", {"A\0B"s}, {"bundle"}},
        {"filter with NUL and a plain one", "", {"\0"s, "chat"}, {"shot", "bundle", "named", "banana"}},
        {"filter with NUL and a word", "ba", {"\0"s}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SearchQuery query = SearchQuery::plainText(c.text);
        query.apps = c.apps;
        EXPECT_EQ(texts(repository.search(query, SearchScope::all(), 300)), c.expected);
    }
}

TEST_F(HistoryRepositorySearchTest, AppCompletionsMatchNameStartsWordStartsAndSpacelessNames) {
    add("1", 1, [](ClipboardItem& i) {
        i.sourceAppName = "Code Studio";
        i.sourceBundleID = "com.a.code";
    });
    // Same name as the first item but another bundle id. Completions list a name once, with the
    // bundle id of the item used last, here "com.b.code".
    add("2", 2, [](ClipboardItem& i) {
        i.sourceAppName = "Code Studio";
        i.sourceBundleID = "com.b.code";
    });
    add("3", 3, [](ClipboardItem& i) { i.sourceAppName = "Terminal"; });
    add("4", 4, [](ClipboardItem& i) { i.sourceBundleID = "com.no.name"; });
    add("5", 5, [](ClipboardItem& i) { i.sourceAppName = "50%_off"; });

    using C = HistoryRepository::AppCompletion;
    EXPECT_EQ(repository.appCompletions("cod", 5), (std::vector<C>{{"Code Studio", "com.b.code"}}));
    EXPECT_EQ(repository.appCompletions("stu", 5), (std::vector<C>{{"Code Studio", "com.b.code"}}));
    // Typed without the space, the query is compared with the name after its spaces are removed,
    // "CodeStudio".
    EXPECT_EQ(repository.appCompletions("CodeSt", 5), (std::vector<C>{{"Code Studio", "com.b.code"}}));
    // An empty query lists every known name, latest use first. Item 4 has a bundle id but no name,
    // so it is not offered.
    EXPECT_EQ(repository.appCompletions("", 5),
              (std::vector<C>{
                  {"50%_off", std::nullopt}, {"Terminal", std::nullopt}, {"Code Studio", "com.b.code"}}));
    EXPECT_EQ(repository.appCompletions("", 1), (std::vector<C>{{"50%_off", std::nullopt}}));
    EXPECT_EQ(repository.appCompletions("50%_", 5), (std::vector<C>{{"50%_off", std::nullopt}}));
    EXPECT_TRUE(repository.appCompletions("5_%x", 5).empty());
}
