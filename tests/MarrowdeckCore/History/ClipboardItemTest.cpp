/*
 * Follows clipboard records from construction through storage and back. Text items derive their
 * type, preview, size and hash from the text, and rows written with insertRecord must come back as
 * equal records or raise an error. The storage tests each open their own HistoryDatabase and send
 * writes and reads through its writer. NamesAsked sits between a row and the field reader to note
 * the order of the columns asked for, which ties reading by name to reading by position through
 * itemColumns().
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "HistoryTestSupport.h"
#include "MarrowdeckCore/Database/DatabaseError.h"
#include "MarrowdeckCore/History/ContentHash.h"
#include "MarrowdeckCore/History/Folder.h"
#include "MarrowdeckCore/History/RecordCoding.h"
#include "MarrowdeckCore/History/RecordFields.h"

using namespace marrowdeck;
using namespace historytest;

// The argument after the creation date decides: std::nullopt falls back to at(), while at(-1h) is
// kept although it lies before the creation date.
TEST(ClipboardItemTest, TheMemberwiseConstructorDefaultsLastUseToCreation) {
    const ClipboardItem fresh("ID", ContentType::image, std::nullopt, "p", "a.png", "a-t.png", 1, 2,
                              std::nullopt, ItemSource::download, std::nullopt, std::nullopt, "a.png", at(),
                              std::nullopt, 0, false, "i:x", std::nullopt, 10);
    EXPECT_EQ(fresh.lastUsedAt, at());
    const ClipboardItem earlier("ID", ContentType::image, std::nullopt, "p", std::nullopt, std::nullopt,
                                std::nullopt, std::nullopt, std::nullopt, ItemSource::download, std::nullopt,
                                std::nullopt, std::nullopt, at(), at(-1h), 0, false, "i:x", std::nullopt, 10);
    EXPECT_EQ(earlier.lastUsedAt, at(-1h));
}

TEST(ClipboardItemTest, TextItemsClassifyPreviewHashAndMeasureTheirText) {
    struct Case {
        std::string text;
        ContentType type;
        std::string preview;
        std::int64_t bytes;
    };
    // The size counts the bytes of the untrimmed text: two spaces, 21 characters of address, a
    // space and a line feed make 25, and "grüße" makes 7 because ü and ß take two bytes each. The
    // preview is trimmed and skips leading empty lines.
    const std::vector<Case> cases{
        {"  https://example.com/a \n", ContentType::url, "https://example.com/a", 25},
        {"\n\nfirst line\nsecond line", ContentType::text, "first line", 24},
        {"", ContentType::text, "", 0},
        {"grüße", ContentType::text, "grüße", 7},
    };
    for (const auto& c : cases) {
        const auto item = ClipboardItem::textItem(c.text, "com.example.editor", "Editor", at());
        EXPECT_EQ(item.contentType, c.type) << c.text;
        EXPECT_EQ(item.text, c.text);
        EXPECT_EQ(item.preview, c.preview);
        EXPECT_EQ(item.byteSize, c.bytes);
        EXPECT_EQ(item.contentHash, ContentHasher::textHash(c.text));
        EXPECT_EQ(item.source, ItemSource::clipboard);
        EXPECT_EQ(item.sourceBundleID, "com.example.editor");
        EXPECT_EQ(item.sourceAppName, "Editor");
        EXPECT_EQ(item.createdAt, at());
        EXPECT_EQ(item.lastUsedAt, at());
        EXPECT_EQ(item.useCount, 0);
        EXPECT_FALSE(item.isPinned);
        EXPECT_FALSE(item.imageFile || item.thumbFile || item.imageWidth || item.imageHeight ||
                     item.ocrText || item.originalFileName || item.folderID);
        // The identifier is 32 hexadecimal digits in groups of 8, 4, 4, 4 and 12 joined by four
        // hyphens. Lower-case digits fail the check below. The size is asserted first because the
        // loop runs to whatever length it finds.
        ASSERT_EQ(item.id.size(), 36u);
        for (std::size_t i = 0; i < item.id.size(); ++i) {
            const bool hyphen = i == 8 || i == 13 || i == 18 || i == 23;
            EXPECT_EQ(item.id[i] == '-', hyphen) << item.id;
            if (!hyphen) {
                EXPECT_NE(std::string("0123456789ABCDEF").find(item.id[i]), std::string::npos) << item.id;
            }
        }
    }
    // Outer white space does not reach the hash, so both texts hash as "abc". The identifier is
    // the opposite case: equal text and an equal date still give two different ones.
    EXPECT_EQ(ClipboardItem::textItem("abc\r\n", {}, {}, at()).contentHash,
              ClipboardItem::textItem("  abc", {}, {}, at()).contentHash);
    EXPECT_NE(ClipboardItem::textItem("a", {}, {}, at()).id, ClipboardItem::textItem("a", {}, {}, at()).id);
}

TEST(ClipboardItemTest, ScreenshotsAreTheTwoScreenshotSources) {
    // Walking the whole list means that a source added to allItemSources has to answer false here
    // unless this expectation is changed with it.
    for (const auto source : allItemSources) {
        ClipboardItem item;
        item.source = source;
        EXPECT_EQ(item.isScreenshot(),
                  source == ItemSource::screenshotFolder || source == ItemSource::screenshotClipboard);
    }
    ClipboardItem image;
    image.contentType = ContentType::image;
    EXPECT_TRUE(image.isImage());
}

TEST(ClipboardItemTest, RawValuesRoundTripAndUnknownTextsAreRejected) {
    for (const auto type : allContentTypes) EXPECT_EQ(contentTypeFromRawValue(rawValue(type)), type);
    for (const auto source : allItemSources) EXPECT_EQ(itemSourceFromRawValue(rawValue(source)), source);
    // The round trip alone would still pass if a raw value were respelled in both directions at
    // once. This fixed spelling holds the text itself in place.
    EXPECT_EQ(rawValue(ItemSource::screenshotClipboard), "screenshotClipboard");
    EXPECT_FALSE(contentTypeFromRawValue("video").has_value());
    // Raw values are matched with their case: "clipboard" is the stored spelling, so a capital
    // first letter is an unknown text.
    EXPECT_FALSE(itemSourceFromRawValue("Clipboard").has_value());
}

TEST(ClipboardItemTest, RowsRoundTripAndWritingBackKeepsCopyCount) {
    HistoryDatabase database;
    auto item = imageItem("full");
    item.ocrText = "ocr";
    item.sourceBundleID = "b";
    item.sourceAppName = "A";
    item.originalFileName = "f.png";
    item.useCount = 3;
    item.isPinned = true;
    item.byteSize = 12345;
    database.writer().write([&](const Connection& c) {
        insertRecord(c, item);
        // copyCount is a column of the table that the record does not carry, so it is set by SQL.
        // The value 7 shows later whether writing the record back left the column alone.
        c.execute("UPDATE item SET copyCount = 7");
    });
    const auto read = database.writer().read(
        [&](const Connection& c) { return readAll(c, "SELECT * FROM item", {}, readClipboardItem); });
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0], item);
    database.writer().write([&](const Connection& c) { updateRecord(c, read[0]); });
    EXPECT_EQ(queryInteger(database, "SELECT copyCount FROM item"), 7);

    auto missing = item;
    // An update that matches no row must throw, so a caller learns that the record it holds is not
    // stored.
    missing.id = "NO-SUCH-ID";
    EXPECT_THROW(database.writer().write([&](const Connection& c) { updateRecord(c, missing); }),
                 RecordNotFoundError);
}

TEST(ClipboardItemTest, RowsThatDoNotFitTheRecordAreDecodingErrors) {
    HistoryDatabase database;
    const std::vector<const char*> badRows{
        "SELECT 'x' AS id",                                                             // columns missing
        "SELECT *, 1 FROM (SELECT 'x' AS id, 'text' AS contentType, NULL AS preview)",  // NULL required
                                                                                        // column
    };
    for (const char* sql : badRows) {
        EXPECT_THROW(database.writer().read(
                         [&](const Connection& c) { return readAll(c, sql, {}, readClipboardItem); }),
                     DecodingError)
            << sql;
    }
    // Values that a row of another program, or a damaged file, may hold:
    // none of them is read as some other value.
    const auto readStored = [&] {
        return database.writer().read(
            [](const Connection& c) { return readAll(c, "SELECT * FROM item", {}, readClipboardItem); });
    };
    database.writer().write([&](const Connection& c) { insertRecord(c, textItem("stored")); });
    // An ordinary SQLite column keeps a value it cannot convert without loss, so 'many', 2.5 and
    // x'00' are stored as they stand. The writes therefore succeed, and the refusal has to come
    // from the reader.
    for (const char* damage : {"source = 'elsewhere'", "useCount = 'many'", "byteSize = 2.5",
                               "imageWidth = 'wide'", "isPinned = 'yes'", "useCount = x'00'"}) {
        database.writer().write([&](const Connection& c) {
            // The same row serves every pass, so it is first put back to valid values. Otherwise
            // the damage of an earlier pass would still raise the error and hide a later value
            // that is wrongly accepted. The 6 is the byte size of "stored".
            c.execute(
                "UPDATE item SET source = 'clipboard', useCount = 0, byteSize = 6, imageWidth = NULL, "
                "isPinned = 0");
            c.execute(std::string("UPDATE item SET ") + damage);
        });
        EXPECT_THROW(readStored(), DecodingError) << damage;
    }
}

// Asks a row by name, as readClipboardItem does, and notes the names asked.
struct NamesAsked {
    // Both members are references, so the row and the list must outlive this object. That also
    // lets the const readers below append to the list.
    const Row& row;
    std::vector<std::string>& names;

    const Row& ask(std::string_view name) const {
        // The name is noted before the value is read, so it is listed even when the read throws.
        names.emplace_back(name);
        return row;
    }
    std::string text(std::string_view n) const { return ask(n).text(n); }
    std::optional<std::string> optionalText(std::string_view n) const { return ask(n).optionalText(n); }
    std::int64_t integer(std::string_view n) const { return ask(n).integer(n); }
    std::optional<std::int64_t> optionalInteger(std::string_view n) const {
        return ask(n).optionalInteger(n);
    }
    bool boolean(std::string_view n) const { return ask(n).boolean(n); }
    Date date(std::string_view n) const { return ask(n).date(n); }
    std::optional<Date> optionalDate(std::string_view n) const { return ask(n).optionalDate(n); }
    // This goes straight to the row and not through ask: refusing a value is not a further read
    // and must not list the column twice.
    [[noreturn]] void invalidValue(std::string_view n) const { row.invalidValue(n); }
};

// Three lists have to agree: the names the reader asks for, the columns itemColumns() lists, and
// those the table has. A list in another order would hand a value to the wrong field when rows are
// read by position.
TEST(ClipboardItemTest, TheColumnListFollowsTheReaderSoRowsReadByPositionAreRowsReadByName) {
    HistoryDatabase database;
    // Every field set, and no two alike where a swap could pass unseen.
    auto item = imageItem("full", at(5ms));
    item.text = "body";
    item.preview = "preview";
    item.thumbFile = "thumb.png";
    item.imageWidth = 640;
    item.imageHeight = 480;
    item.ocrText = "ocr";
    item.source = ItemSource::download;
    item.sourceBundleID = "bundle";
    item.sourceAppName = "App";
    item.originalFileName = "f.png";
    item.createdAt = at(1ms);
    item.useCount = 3;
    item.isPinned = true;
    item.contentHash = "hash";
    item.folderID = "folder";
    item.byteSize = 12345;
    database.writer().write([&](const Connection& c) {
        // The folder goes in before the item, so that the item's folderID names a folder that
        // exists.
        c.execute("INSERT INTO folder (id, name, sortIndex, createdAt) VALUES ('folder', 'F', 0, ?)", {at()});
        insertRecord(c, item);
    });

    std::vector<std::string> asked;
    std::vector<std::string> listed;
    std::vector<std::string> tableColumns;
    const auto [byName, inOrder] = database.writer().read([&](const Connection& c) {
        // The callback runs once per row and appends to the same list. With the single item stored
        // here each name is noted for one row; a second item would repeat the names and break the
        // comparison with the column list.
        auto named = readAll(c, "SELECT * FROM item", {}, [&](const Row& row) {
            return recordfields::clipboardItem(NamesAsked{row, asked});
        });
        auto positional = readItemsInOrder(c, "SELECT " + itemColumns() + " FROM item", {});
        auto info = c.prepare("SELECT name FROM pragma_table_info('item') WHERE name != 'copyCount'");
        while (info.step()) tableColumns.push_back(info.text(0));
        return std::pair(named, positional);
    });
    // Splits the list at ", ". After the last separator find returns npos, which min cuts to the
    // length, and the step of two then ends the loop. For "t.a, t.b" the pieces are 0 to 3 and 5
    // to 8, and start becomes 10.
    for (std::size_t start = 0; start < itemColumns().size();) {
        const std::size_t end = std::min(itemColumns().find(", ", start), itemColumns().size());
        listed.push_back(itemColumns().substr(start, end - start));
        start = end + 2;
    }
    // Drops a table qualifier. For a name without a dot, npos + 1 wraps to 0 and the whole name
    // stays.
    for (std::string& column : listed) column = column.substr(column.find('.') + 1);
    // The order is compared here, before the sorting below destroys it. Against the table only the
    // set of names matters.
    EXPECT_EQ(listed, asked);
    std::sort(listed.begin(), listed.end());
    std::sort(tableColumns.begin(), tableColumns.end());
    EXPECT_EQ(listed, tableColumns);  // a column the record does not read is a column to add
    ASSERT_EQ(byName, std::vector<ClipboardItem>{item});
    EXPECT_EQ(inOrder, byName);

    // By position, a value the record refuses is refused as by name.
    database.writer().write([&](const Connection& c) { c.execute("UPDATE item SET useCount = 'many'"); });
    EXPECT_THROW(database.writer().read([&](const Connection& c) {
        return readItemsInOrder(c, "SELECT " + itemColumns() + " FROM item", {});
    }),
                 DecodingError);
}

TEST(ClipboardItemTest, EqualRecordsHashEqualAndEveryFieldCounts) {
    const auto item = imageItem("hashed");
    auto copy = item;
    EXPECT_EQ(std::hash<ClipboardItem>{}(item), std::hash<ClipboardItem>{}(copy));
    copy.ocrText = "";
    EXPECT_NE(copy, item);
    // std::hash may give unequal values the same hash, so this asks more than the standard
    // promises: the changed field has to take part in the hash as well as in the comparison.
    EXPECT_NE(std::hash<ClipboardItem>{}(item), std::hash<ClipboardItem>{}(copy));
    const Folder folder{"F", "n", 0, at()};
    // The two summaries are built separately, so equal hashes must come from their contents and
    // not from the identity of an object.
    EXPECT_EQ(std::hash<FolderSummary>{}(FolderSummary{folder, 2}),
              std::hash<FolderSummary>{}(FolderSummary{folder, 2}));
    EXPECT_EQ(FolderSummary({folder, 2}).id(), folder.id);
}
