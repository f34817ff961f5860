/*
 * Checks the JSON form of clipboard items, folders and saved items. Records built in memory go
 * through toJSON and back through the matching reader, and the result is compared with the whole
 * record, so a field lost in either direction shows up as a difference. Hand-written documents
 * cover what toJSON would not produce, such as explicit nulls and wrongly typed fields.
 */
#include <gtest/gtest.h>

#include "HistoryTestSupport.h"
#include "MarrowdeckCore/History/RecordJSON.h"
#include "MarrowdeckCore/TextTools/JSONParser.h"
#include "MarrowdeckCore/TextTools/JSONPrinter.h"

using namespace marrowdeck;
using namespace historytest;

namespace {

JSONValue parse(const std::string& text) { return JSONParser(text).parseDocument(); }

// Keeps the members in the order the object lists them, so comparing with a vector pins the order
// of the fields as well as their presence.
std::vector<std::string> keys(const JSONValue& object) {
    std::vector<std::string> result;
    for (const auto& member : object.members()) result.push_back(member.key);
    return result;
}

}  // namespace

TEST(RecordJSONTest, ItemsRoundTripAndLeaveAbsentFieldsOut) {
    const auto text = textItem("hello");
    const auto json = toJSON(text);
    EXPECT_EQ(keys(json),
              (std::vector<std::string>{"id", "contentType", "text", "preview", "source", "createdAt",
                                        "lastUsedAt", "useCount", "isPinned", "contentHash", "byteSize"}));
    // at() without an offset is exactly 10:00, which shows that zero milliseconds are still
    // written out.
    EXPECT_EQ(json.find("createdAt")->text(), "2024-05-03T10:00:00.000Z");
    EXPECT_EQ(clipboardItemFromJSON(json), text);

    auto image = imageItem("full");
    image.ocrText = "o";
    image.sourceBundleID = "b";
    image.sourceAppName = "a";
    image.originalFileName = "f";
    image.folderID = "F";
    image.isPinned = true;
    // A text item has 11 keys. Leaving out text makes 10, the file names and sizes of the image
    // add 4, and the five strings set above add 5, which gives 19. isPinned adds none, as it is
    // written even when false.
    EXPECT_EQ(keys(toJSON(image)).size(), 19u);  // all but text
    EXPECT_EQ(clipboardItemFromJSON(toJSON(image)), image);
}

TEST(RecordJSONTest, FoldersAndSavedItemsRoundTrip) {
    const Folder folder{"F", "Work", 3, at()};
    EXPECT_EQ(folderFromJSON(toJSON(folder)), folder);
    SavedItem saved("S", SavedKind::credential, "Bank", std::nullopt, "jane", at(), at(1h), 2);
    EXPECT_EQ(savedItemFromJSON(toJSON(saved)), saved);
    // The value was never set, so clearing the last use leaves two optional fields to be left out.
    saved.lastUsedAt.reset();
    EXPECT_EQ(keys(toJSON(saved)),
              (std::vector<std::string>{"id", "kind", "title", "username", "createdAt", "useCount"}));
}

TEST(RecordJSONTest, NullReadsAsAbsentForOptionalFields) {
    const auto item = clipboardItemFromJSON(parse(R"({"id":"X","contentType":"url","text":null,"preview":"p",
        "source":"download","createdAt":"2024-05-03T10:00:00.000Z","lastUsedAt":"2024-05-03T10:00:00.000Z",
        "useCount":0,"isPinned":false,"contentHash":"t:x","byteSize":1,"imageWidth":null})"));
    EXPECT_FALSE(item.text.has_value());
    EXPECT_FALSE(item.imageWidth.has_value());
    EXPECT_EQ(item.source, ItemSource::download);
}

TEST(RecordJSONTest, BadDocumentsFailToDecode) {
    const std::string good = R"({"id":"F","name":"n","sortIndex":1,"createdAt":"2024-05-03T10:00:00.000Z"})";
    ASSERT_NO_THROW(folderFromJSON(parse(good)));
    // Each entry is well-formed JSON and differs from the good folder in one respect, so the error
    // has to come from the record reader and not from the parser. In order: not an object, id
    // missing, id null, then a sortIndex that is a string, a fraction or too large for an integer,
    // and a date that is no timestamp.
    const std::vector<std::string> bad{
        R"([])",
        R"({"name":"n","sortIndex":1,"createdAt":"2024-05-03T10:00:00.000Z"})",
        R"({"id":null,"name":"n","sortIndex":1,"createdAt":"2024-05-03T10:00:00.000Z"})",
        R"({"id":"F","name":"n","sortIndex":"1","createdAt":"2024-05-03T10:00:00.000Z"})",
        R"({"id":"F","name":"n","sortIndex":1.5,"createdAt":"2024-05-03T10:00:00.000Z"})",
        R"({"id":"F","name":"n","sortIndex":1e99,"createdAt":"2024-05-03T10:00:00.000Z"})",
        R"({"id":"F","name":"n","sortIndex":1,"createdAt":"yesterday"})",
    };
    for (const auto& text : bad) EXPECT_THROW(folderFromJSON(parse(text)), RecordDecodingError) << text;
    EXPECT_THROW(
        savedItemFromJSON(parse(
            R"({"id":"S","kind":"password","title":"","createdAt":"2024-05-03T10:00:00.000Z","useCount":0})")),
        RecordDecodingError);
}
