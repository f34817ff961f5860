/*
 * Checks the footer under an item's detail at two levels. The static functions origin and
 * metadataLines are run on hand-built items and compared with whole expected values. The other
 * tests build a live footer on a PaletteItemDetailHost over the fixture's model, hand it an item
 * together with its ItemInfo and folder name, and read back its texts and buttons. Clicks on those
 * buttons travel through the host and end as commands that the fixture records in order.
 */
#include <QLocale>
#include <QToolButton>

#include <gtest/gtest.h>

#include "foundation/HistoryDate.h"
#include "support/qt/PaletteFixture.h"
#include "views/detail/ItemInfoFooter.h"
#include "views/kit/Theme.h"
#include "views/panel/PaletteItemDetailHost.h"

using namespace palettetest;
using Origin = ItemInfoFooter::Origin;

namespace {

// The spaces belong to the separator. Both the file names and the expected origins are built from
// this one constant, so they cannot drift apart.
const QString dash = QStringLiteral(" — ");

// The application is "Files" in every image, so a case that expects another title shows that the
// file name won. Only the image without a name falls back to "Files".
ClipboardItem imageNamed(std::optional<std::string> name, marrowdeck::ItemSource source) {
    ClipboardItem item;
    item.contentType = marrowdeck::ContentType::image;
    item.originalFileName = std::move(name);
    item.source = source;
    item.sourceAppName = "Files";
    return item;
}

// The default locale is shared by the whole process, so it is held only for the lifetime of this
// object. Without it, "2,880×1,800" or "12,345 characters" would depend on the machine's own
// grouping. The destructor goes back to the system locale.
struct EnglishNumbers {
    EnglishNumbers() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    ~EnglishNumbers() { QLocale::setDefault(QLocale::system()); }
};

}  // namespace

TEST(ItemInfoFooterTest, TheOriginComesFromTheFileNameOrTheApplication) {
    using marrowdeck::ItemSource;
    const std::string sep = dash.toStdString();
    // A screenshot's name is split at the first separator only: "Safari — Release notes — v2"
    // gives "Safari" and "Release notes — v2". A trailing " (marked up)" is cut off and becomes
    // the flag instead. The download holds the same separator but keeps its name whole, so the
    // source decides whether a name is split.
    const struct {
        const char* name;
        ClipboardItem item;
        Origin origin;
    } cases[] = {
        {"screenshot of three parts",
         imageNamed("Safari" + sep + "Release notes" + sep + "v2", ItemSource::screenshotFolder),
         {"Safari", "Release notes" + dash + "v2", false}},
        {"marked-up screenshot",
         imageNamed("Safari" + sep + "Release notes (marked up)", ItemSource::screenshotClipboard),
         {"Safari", "Release notes", true}},
        {"screenshot of one part",
         imageNamed("Screenshot 2026-03-02", ItemSource::screenshotFolder),
         {"Screenshot 2026-03-02", std::nullopt, false}},
        {"downloaded image with dashes",
         imageNamed("Cat" + sep + "big", ItemSource::download),
         {"Cat" + dash + "big", std::nullopt, false}},
        {"image without a name",
         imageNamed(std::nullopt, ItemSource::clipboard),
         {"Files", std::nullopt, false}},
    };
    for (const auto& c : cases) EXPECT_EQ(ItemInfoFooter::origin(c.item), c.origin) << c.name;

    // For text the roles differ: the application is the title and the file name comes second. With
    // both gone, the result equals a default Origin.
    ClipboardItem text;
    text.text = "hello";
    text.sourceAppName = "Text Editor";
    text.originalFileName = "Greeting";
    EXPECT_EQ(ItemInfoFooter::origin(text), (Origin{"Text Editor", "Greeting", false}));
    text.sourceAppName.reset();
    text.originalFileName.reset();
    EXPECT_EQ(ItemInfoFooter::origin(text), Origin{});
}

TEST(ItemInfoFooterTest, TheFactsNameKindSizeCountsDateAndUses) {
    const EnglishNumbers english;
    // The same fixed moment goes into the expected date and into metadataLines, so the result does
    // not depend on when the test runs. The items are dated one minute before it.
    const QDateTime now = QDateTime::fromString("2026-03-02T10:00:00", Qt::ISODate);
    const QString today = Theme::dateTime(now.addSecs(-60), now);
    const auto textItem = [&](const std::string& text, std::int64_t uses) {
        ClipboardItem item =
            ClipboardItem::textItem(text, std::nullopt, std::nullopt, historyDate(now.addSecs(-60)));
        item.useCount = uses;
        return item;
    };
    ClipboardItem shot = imageNamed("Safari" + dash.toStdString() + "Notes (marked up)",
                                    marrowdeck::ItemSource::screenshotFolder);
    shot.imageWidth = 2880;
    shot.imageHeight = 1800;
    shot.byteSize = 1'234'567;
    // imageNamed sets no date, so it is given here; the last expected fact is the date of this
    // use.
    shot.lastUsedAt = historyDate(now.addSecs(-60));
    // Facts that say nothing are left out: no line count for a single line and no use count for
    // zero uses. "one two\nthree" has 13 characters because the line break counts (7 + 1 + 5). A
    // colour shows neither counts nor uses, even with a use count of 4.
    const struct {
        const char* name;
        ClipboardItem item;
        QStringList facts;
    } cases[] = {
        {"one word", textItem("hello", 0), {"Text", "5 characters", "1 word", today}},
        {"lines and uses",
         textItem("one two\nthree", 1),
         {"Text", "13 characters", "3 words", "2 lines", today, "Used once"}},
        {"many uses", textItem("a", 12), {"Text", "1 character", "1 word", today, "Used 12 times"}},
        {"a colour, used", textItem("#3A7BD5", 4), {"Color", today}},
        {"a screenshot", shot, {"Screenshot", "Marked up", "2,880×1,800", "1.2 MB", today}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ItemInfoFooter::metadataLines(c.item, ItemInfo::of(c.item), now), c.facts) << c.name;

    ClipboardItem big = textItem(std::string(12345, 'a'), 0);
    EXPECT_TRUE(ItemInfoFooter::metadataLines(big, ItemInfo::of(big), now).contains("12,345 characters"));
}

TEST(ItemInfoFooterTest, TheHeaderShowsTheApplicationAndTheFolder) {
    PaletteFixture f;
    const auto folder = f.addFolder("Recipes");
    const auto named = f.addText("soup", 0, "org.example.NoSuchApp");
    const auto bare = f.addText("stew");
    f.history().setFolder(bare.id, folder.id);
    f.show();

    PaletteItemDetailHost host(f.model());
    ItemInfoFooter footer(host, f.model().sensitiveBlur(), f.clock, f.appIcons, named,
                          f.model().search().itemInfo(named), std::nullopt);
    EXPECT_EQ(footer.titleText(), "org.example.NoSuchApp");
    EXPECT_FALSE(footer.showsAppIcon());  // no such application: the kind's tile
    EXPECT_FALSE(footer.folderText());
    // Only the start is compared, since the date that follows depends on the fixture's clock. The
    // visible line has two spaces on each side of the dot, the tooltip one.
    EXPECT_TRUE(footer.factsText().startsWith("Text  ·  4 characters  ·  1 word  ·  "));
    EXPECT_TRUE(footer.factsTooltip().startsWith("Text · 4 characters · 1 word · "));

    // The local copy was taken before setFolder, so the item is read again to get its folderID.
    const auto stored = *f.history().item(bare.id);
    // The same footer is given another item, so whatever the first one showed must be replaced: an
    // item without an application leaves the title empty.
    footer.setItem(stored, f.model().search().itemInfo(stored),
                   f.model().search().folderName(stored.folderID));
    EXPECT_EQ(footer.titleText(), "");
    EXPECT_EQ(footer.subtitleText(), "");
    EXPECT_EQ(footer.folderText(), QString("Recipes"));
    // The footer itself is never shown, so isVisible() would be false in any case. isVisibleTo
    // asks whether the block would appear if the footer did.
    EXPECT_FALSE(footer.textBlock()->isVisibleTo(&footer));
}

TEST(ItemInfoFooterTest, TextInAnImageIsCopiedOrPasted) {
    PaletteFixture f;
    // The spaces before the text and the line break after it must be gone both from what the
    // footer shows and from what the two commands carry.
    const auto item = f.addImage("shot", "  Total: 42\n");
    f.show(RunningApplication{1, "org.gnome.TextEditor", "Text Editor", "x", 1});
    PaletteItemDetailHost host(f.model());
    ItemInfoFooter footer(host, f.model().sensitiveBlur(), f.clock, f.appIcons, item,
                          f.model().search().itemInfo(item), std::nullopt);
    ASSERT_TRUE(footer.textBlock()->isVisibleTo(&footer));
    EXPECT_EQ(footer.recognizedText(), QString("Total: 42"));
    EXPECT_EQ(footer.copyButton()->toolTip(), "Copy the text and close");
    EXPECT_EQ(footer.pasteButton()->toolTip(), "Paste the text into Text Editor (Ctrl+Shift+V)");

    footer.copyButton()->click();
    footer.pasteButton()->click();
    // This has to stop the test on failure: the lines below index the commands and call std::get,
    // which throws when the command is of another type.
    ASSERT_EQ(f.commandNames(), QStringList({"copyText", "pasteText"}));
    const auto copy = std::get<command::CopyText>(f.commands[0]);
    EXPECT_EQ(copy.text, "Total: 42");
    // Copying adds the text to the history, while pasting leaves it out.
    EXPECT_TRUE(copy.recordInHistory);
    EXPECT_FALSE(copy.concealed);
    const auto paste = std::get<command::PasteText>(f.commands[1]);
    EXPECT_EQ(paste.text, "Total: 42");
    EXPECT_FALSE(paste.recordInHistory);
    EXPECT_FALSE(paste.concealed);

    // Showing the palette again without naming an application must update the tooltip of a footer
    // that already exists.
    f.show();
    EXPECT_EQ(footer.pasteButton()->toolTip(), "Paste the text into your app (Ctrl+Shift+V)");
}

TEST(ItemInfoFooterTest, RecognisedTextOfOnlyWhiteSpaceShowsNoBlock) {
    PaletteFixture f;
    // One text has four white-space characters and the other none, so the images are named
    // "blank4" and "blank0".
    for (const char* text : {" \n\t ", ""}) {
        const auto item = f.addImage(std::string("blank") + std::to_string(std::strlen(text)), text);
        PaletteItemDetailHost host(f.model());
        ItemInfoFooter footer(host, f.model().sensitiveBlur(), f.clock, f.appIcons, item,
                              f.model().search().itemInfo(item), std::nullopt);
        EXPECT_FALSE(footer.textBlock()->isVisibleTo(&footer));
        // The result must hold no value at all, which is not the same as holding an empty string.
        EXPECT_FALSE(footer.recognizedText());
    }
}
