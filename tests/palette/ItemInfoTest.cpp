#include <gtest/gtest.h>

#include "palette/ItemInfo.h"

using namespace stashwell;
using marrowdeck::ClipboardItem;
using marrowdeck::ContentType;
using marrowdeck::ItemSource;

namespace {

ClipboardItem withText(std::optional<std::string> text, ContentType type = ContentType::text) {
    ClipboardItem item;
    item.contentType = type;
    item.text = std::move(text);
    return item;
}

ClipboardItem image(ItemSource source) {
    ClipboardItem item;
    item.contentType = ContentType::image;
    item.source = source;
    return item;
}

}  // namespace

TEST(ItemInfoTest, KindsAndLabels) {
    const std::string farEmail = std::string(20'000, 'x') + " ann@example.org";
    const struct {
        const char* name;
        ClipboardItem item;
        QString symbol, label;
        bool isCode;
    } cases[] = {
        {"no text", withText(std::nullopt), "text.alignleft", "Text", false},
        {"empty braces", withText("{}"), "curlybraces", "JSON", true},
        {"braces in a sentence", withText("a {b} c"), "chevron.left.forwardslash.chevron.right", "Code",
         true},
        {"one semicolon", withText("a; b"), "text.alignleft", "Text", false},
        {"lower-case sql", withText("select * from t;"), "text.alignleft", "Text", false},
        {"an address", withText("write ann@example.org"), "envelope", "Text", false},
        {"an address past the sample", withText(farEmail), "text.alignleft", "Text", false},
        {"a link", withText("https://example.org/a b c", ContentType::url), "link", "Link", false},
        {"a screenshot", image(ItemSource::screenshotFolder), "camera.viewfinder", "Screenshot", false},
        {"a download", image(ItemSource::download), "arrow.down.circle", "Downloaded image", false},
        {"an image", image(ItemSource::clipboard), "photo", "Image", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ItemInfo info = ItemInfo::of(c.item);
        EXPECT_EQ(info.symbol, c.symbol);
        EXPECT_EQ(info.label, c.label);
        EXPECT_EQ(info.isCode, c.isCode);
    }
}

TEST(ItemInfoTest, Counts) {
    const ItemInfo text = ItemInfo::of(withText("one two\nthree é\n"));
    EXPECT_EQ(text.characters, 16);
    EXPECT_EQ(text.words, 4);
    EXPECT_EQ(text.lines, 3);
    EXPECT_EQ(ItemInfo::of(withText("https://example.org/a b", ContentType::url)).words, 1);
    const ItemInfo picture = ItemInfo::of(image(ItemSource::clipboard));
    EXPECT_EQ(picture.characters + picture.words + picture.lines, 0);
    const std::string far = std::string(25'000, 'x') + " end";
    EXPECT_EQ(ItemInfo::of(withText(far)).characters, 25'004);
}

TEST(ItemInfoTest, DisplayTitles) {
    const auto item = [](ContentType type, std::string preview, std::optional<std::string> fileName,
                         ItemSource source = ItemSource::clipboard) {
        ClipboardItem result = withText(std::nullopt, type);
        result.preview = std::move(preview);
        result.originalFileName = std::move(fileName);
        result.source = source;
        return result;
    };
    const struct {
        const char* name;
        ClipboardItem item;
        QString title;
    } cases[] = {
        {"image with a file name", item(ContentType::image, "", "cat.png"), "cat.png"},
        {"image with an empty file name", item(ContentType::image, "", ""), ""},
        {"screenshot", item(ContentType::image, "", std::nullopt, ItemSource::screenshotFolder),
         "Screenshot"},
        {"clipboard screenshot", item(ContentType::image, "", std::nullopt, ItemSource::screenshotClipboard),
         "Screenshot"},
        {"downloaded image", item(ContentType::image, "", std::nullopt, ItemSource::download), "Image"},
        {"text from a file", item(ContentType::text, "hello", "notes.txt"), "notes.txt"},
        {"text with an empty file name", item(ContentType::text, "hello", ""), "hello"},
        {"link", item(ContentType::url, "https://example.org", std::nullopt), "https://example.org"},
        {"blank text", item(ContentType::text, "", std::nullopt), "(whitespace)"},
        {"blank text, empty file name", item(ContentType::text, "", ""), "(whitespace)"},
    };
    for (const auto& c : cases) EXPECT_EQ(displayTitle(c.item), c.title) << c.name;
}
