/*
 * Checks what a single result row says and how it is painted, without a list widget. The fixture
 * wraps a history item, saved item or folder in a ResultRow and gives it the list model and
 * delegate from its own members. Text tests ask the row for its subtitle, label and marks; picture
 * tests ask the delegate which picture it chooses and count its reads and lookups; paint tests
 * draw into a transparent image and sample pixels. The fixture's clock supplies the current time,
 * so the relative times come out the same on each run.
 */
#include <QBuffer>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <functional>

#include "palette/AppIcons.h"
#include "platform/Symbols.h"
#include "platform/fake/FakeWorkspace.h"
#include "support/qt/PaletteFixture.h"
#include "views/kit/Theme.h"
#include "views/list/RelativeTimeText.h"
#include "views/list/ResultListModel.h"
#include "views/list/ResultRow.h"
#include "views/list/ResultRowDelegate.h"

namespace palettetest {
namespace {

using marrowdeck::FolderSummary;
using marrowdeck::SavedItem;
using marrowdeck::SavedKind;
using Kind = RowPicture::Kind;

marrowdeck::Folder workFolder() {
    marrowdeck::Folder folder;
    folder.id = "f1";
    folder.name = "Work";
    return folder;
}

QIcon squareIcon(const QColor& color) {
    QPixmap pixmap(64, 64);
    pixmap.fill(color);
    return QIcon(pixmap);
}

// A palette model, the list model and delegate over it, and a workspace
// that knows one application.
struct RowFixture : PaletteFixture {
    // The icon is registered under one identifier only. Tests use that one for an application that
    // is found and another for one that is not.
    RowFixture() {
        workspace.icons.insert("org.gnome.gedit", squareIcon(Qt::darkGreen));
        appIcons.setWorkspace(&workspace);
    }

    // Fills the row in field order: no section, no folder name and both flags off. Tests that need
    // one of these set it on the result.
    ResultRow row(PaletteRow palette, int index = 0, bool selected = false) {
        return ResultRow{std::move(palette), index, selected, std::nullopt, false, std::nullopt, false};
    }
    // An empty bundle means no source application. Only the text, the bundle and the time are
    // passed in, so the kind that tests expect, such as JSON or code, comes from the text itself.
    ClipboardItem item(const std::string& text, const std::string& bundle = {}) {
        ClipboardItem result =
            ClipboardItem::textItem(text, bundle.empty() ? std::nullopt : std::optional(bundle), std::nullopt,
                                    historyDate(clock.now()));
        return result;
    }

    FakeWorkspace workspace;
    ResultListModel rows{model().search(), clock};
    // The delegate refers to the rows model, so it must stay declared after it: members are built
    // in this order and destroyed in reverse.
    ResultRowDelegate delegate{rows, model().sensitiveBlur(), *images, appIcons};
};

TEST(RelativeTimeTextTest, RecentAndFutureTimesAreJustNow) {
    const QDateTime now = QDateTime::fromSecsSinceEpoch(1'800'000'000);
    // The limit is 45 seconds: 44.9 seconds ago is still "just now", and at exactly 45 the text
    // comes from Theme::relative(). A time in the future, here an hour ahead, also reads as "just
    // now".
    EXPECT_EQ(relativeTimeText(now.addMSecs(-44'900), now), "just now");
    EXPECT_EQ(relativeTimeText(now.addSecs(3600), now), "just now");
    EXPECT_EQ(relativeTimeText(now.addSecs(-45), now), Theme::relative(now.addSecs(-45), now));
    EXPECT_EQ(relativeTimeText(now.addSecs(-300), now), "5 min. ago");
}

TEST(ResultRowTest, SubtitlesNameTheApplicationTheTimeAndTheSize) {
    RowFixture f;
    auto oneLine = f.item("hello");
    oneLine.sourceAppName = "Text Editor";
    oneLine.lastUsedAt = historyDate(f.clock.now().addSecs(-300));
    auto threeLines = f.item("a\nb\nc");
    threeLines.sourceAppName = "Terminal";
    auto noApp = f.item("x\ny");
    ClipboardItem image;
    image.id = "img";
    image.contentType = marrowdeck::ContentType::image;
    image.imageWidth = 1440;
    image.imageHeight = 900;
    image.lastUsedAt = historyDate(f.clock.now());
    ClipboardItem unsized = image;
    // Width alone is not enough for a size, so the whole part is left out along with its separator
    // instead of showing half of it.
    unsized.imageHeight.reset();
    const marrowdeck::Folder folder = workFolder();
    // The parts are application, time and size, joined by a dot, and a missing part leaves no
    // stray separator. A text of one line gives no count: "a\nb\nc" reads "3 lines", while "hello"
    // ends after the time. For folders only a count of 1 takes the singular, so 0 gives "0 items".
    const struct {
        const char* name;
        PaletteRow row;
        QString subtitle;
    } cases[] = {
        {"one line", oneLine, "Text Editor · 5 min. ago"},
        {"three lines", threeLines, "Terminal · just now · 3 lines"},
        {"no application", noApp, "just now · 2 lines"},
        {"image", image, "just now · 1440×900"},
        {"image of unknown size", unsized, "just now"},
        {"folder of one", FolderSummary{folder, 1}, "1 item"},
        {"empty folder", FolderSummary{folder, 0}, "0 items"},
        {"folder of many", FolderSummary{folder, 12}, "12 items"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(f.row(c.row).subtitle(f.model().search(), f.clock.now()), c.subtitle) << c.name;
}

TEST(ResultRowTest, AccessibilityLabelsSayWhatTheRowIs) {
    RowFixture f;
    auto pinned = f.item("{\"a\": 1}");
    pinned.isPinned = true;
    SavedItem link("s1", SavedKind::link, "Docs", std::string("https://example.org"), std::nullopt,
                   historyDate(f.clock.now()), std::nullopt, 0);
    // The label begins with the kind, then the title and the time, with the pinned state last. A
    // saved item leaves the time out, although this one has a date.
    EXPECT_EQ(f.row(pinned).accessibleLabel(f.model().search(), f.clock.now()),
              "JSON: {\"a\": 1}. just now, pinned");
    EXPECT_EQ(f.row(f.item("hi")).accessibleLabel(f.model().search(), f.clock.now()), "Text: hi. just now");
    EXPECT_EQ(f.row(FolderSummary{workFolder(), 2}).accessibleLabel(f.model().search(), f.clock.now()),
              "Folder Work, 2 items");
    EXPECT_EQ(f.row(link).accessibleLabel(f.model().search(), f.clock.now()), "Saved Link: Docs");
}

TEST(ResultRowTest, MarksAndTheQuickPasteHint) {
    RowFixture f;
    auto pinned = f.item("pinned");
    pinned.isPinned = true;
    // A pinned item inside a folder can carry both marks at once, as neither hides the other. Only
    // the folders scope removes one, since all its rows would show the same folder mark.
    ResultRow inFolder = f.row(pinned);
    inFolder.folderName = "Work";
    EXPECT_TRUE(inFolder.showsPin());
    EXPECT_TRUE(inFolder.showsFolderMark());
    inFolder.inFoldersScope = true;
    EXPECT_FALSE(inFolder.showsFolderMark()) << "the folders scope leaves the folder mark out";
    EXPECT_FALSE(f.row(f.item("plain")).showsPin());

    // The hint needs a row that is selected or hovered and an index of at most 8. The key is the
    // index plus one, so index 4 gives "5" and index 8 takes the last digit, 9. Index 9 shows
    // nothing even when it is both selected and hovered.
    const struct {
        int index;
        bool selected, hovering, shows;
    } hints[] = {
        {0, true, false, true}, {8, false, true, true},   {8, false, false, false},
        {9, true, true, false}, {3, false, false, false},
    };
    for (const auto& c : hints) {
        const ResultRow row = f.row(f.item("x"), c.index, c.selected);
        EXPECT_EQ(row.showsQuickPasteHint(c.hovering), c.shows) << c.index << c.selected << c.hovering;
    }
    EXPECT_EQ(f.row(f.item("x"), 4).quickPasteKeys(), QStringList({"Ctrl", "5"}));
    const ResultRow folder = f.row(FolderSummary{workFolder(), 2}, 0, true);
    EXPECT_FALSE(folder.showsQuickPasteHint(true)) << "folders never show it";
    EXPECT_TRUE(folder.showsChevron());
}

TEST(ResultRowTest, LeadingPictures) {
    RowFixture f;
    const Theme& theme = Theme::light();
    const auto image = f.addImage("pic");
    // The id and the file name both change, so nothing already read for the good image can stand
    // in for this one.
    ClipboardItem unreadable = image;
    unreadable.id = "gone";
    unreadable.imageFile = "gone.png";
    ClipboardItem unreadableFromApp = unreadable;
    unreadableFromApp.id = "gone2";
    unreadableFromApp.sourceBundleID = "org.gnome.gedit";
    // Has a known application on purpose: a text that is only a colour must become a swatch even
    // though an application icon is available. One more word in the text, as in the next item, and
    // the icon wins.
    auto swatch = f.item("#0AABFF");
    swatch.sourceBundleID = "org.gnome.gedit";
    const auto notSwatch = f.item("#0AABFF blue", "org.gnome.gedit");
    const auto code = f.item("const x = 1;", "org.gnome.gedit");
    const auto unknownApp = f.item("const x = 1;", "org.example.missing");
    SavedItem credential("s1", SavedKind::credential, "Login", std::nullopt, std::string("ann"),
                         historyDate(f.clock.now()), std::nullopt, 0);
    SavedItem snippet("s2", SavedKind::snippet, "Sig", std::string("Best"), std::nullopt,
                      historyDate(f.clock.now()), std::nullopt, 0);
    // The choice falls back in steps. A readable image shows its thumbnail; otherwise a known
    // application gives its icon with the kind as a badge; without one, the symbol of the kind
    // stands alone in its tint. Folders and saved items have symbols of their own.
    const struct {
        const char* name;
        PaletteRow row;
        Kind kind;
        QString symbol;
        QColor tint;
        QString badge;
    } cases[] = {
        {"folder", FolderSummary{workFolder(), 0}, Kind::symbol, "folder.fill", theme.blue(), ""},
        {"saved credential", credential, Kind::tile, "key.fill", theme.yellow(), ""},
        {"saved snippet", snippet, Kind::tile, "text.quote", theme.indigo(), ""},
        {"hex colour", swatch, Kind::swatch, "", QColor(0x0A, 0xAB, 0xFF), ""},
        {"colour and a word", notSwatch, Kind::appIcon, "", {}, "text.alignleft"},
        {"image", image, Kind::thumbnail, "", {}, ""},
        {"unreadable image", unreadable, Kind::symbol, "photo", theme.green(), ""},
        {"unreadable image from an app", unreadableFromApp, Kind::appIcon, "", {}, "photo"},
        {"code from a known app", code, Kind::appIcon, "", {}, "chevron.left.forwardslash.chevron.right"},
        {"code from an unknown app", unknownApp, Kind::symbol, "chevron.left.forwardslash.chevron.right",
         theme.purple(), ""},
    };
    for (const auto& c : cases) {
        const RowPicture picture = f.delegate.picture(f.row(c.row), theme);
        EXPECT_EQ(picture.kind, c.kind) << c.name;
        EXPECT_EQ(picture.symbol, c.symbol) << c.name;
        // Thumbnails and application icons bring their own colours, so the empty tint in the table
        // is a filler and is not compared. For these the picture itself must be there.
        const bool hasImage = c.kind == Kind::thumbnail || c.kind == Kind::appIcon;
        if (!hasImage) {
            EXPECT_EQ(picture.tint, c.tint) << c.name;
        }
        EXPECT_EQ(picture.badgeSymbol, c.badge) << c.name;
        if (hasImage) {
            EXPECT_FALSE(picture.image.isNull()) << c.name;
        }
    }
    const RowPicture codeIcon = f.delegate.picture(f.row(code), theme);
    EXPECT_EQ(codeIcon.badgeColor, theme.purple()) << "the kind badge has the kind's tint";
}

TEST(ResultRowTest, AnImageWithABlurredCopyCarriesTheOrangeBadge) {
    RowFixture f;
    const auto image = f.addImage("pic");
    // Asked for once before the blurred copy exists, so the second request also shows that a
    // picture already made does not hide the change.
    EXPECT_TRUE(f.delegate.picture(f.row(image), Theme::light()).badgeSymbol.isEmpty());
    QImage blurred(8, 6, QImage::Format_RGB32);
    blurred.fill(Qt::blue);
    QByteArray png;
    QBuffer buffer(&png);
    // The buffer writes the encoded PNG into the byte array, because setSensitive() takes file
    // bytes and not a QImage.
    buffer.open(QIODevice::WriteOnly);
    blurred.save(&buffer, "PNG");
    f.images->setSensitive(png, image);
    const RowPicture picture = f.delegate.picture(f.row(image), Theme::light());
    EXPECT_EQ(picture.badgeSymbol, "eye.slash.fill");
    EXPECT_EQ(picture.badgeColor, Theme::light().orange());
}

TEST(ResultRowTest, ThumbnailsAreReadOncePerBlurVersion) {
    RowFixture f;
    const auto image = f.addImage("pic");
    for (int i = 0; i < 5; ++i) f.delegate.picture(f.row(image), Theme::light());
    EXPECT_EQ(f.delegate.thumbnailReads(), 1);
    ClipboardItem missing = image;
    missing.id = "gone";
    missing.imageFile = "gone.png";
    // The first of these five attempts fails and still counts as a read, which raises the total
    // from 1 to 2. The failure is remembered, so the other four do not go to the file again.
    for (int i = 0; i < 5; ++i) f.delegate.picture(f.row(missing), Theme::light());
    EXPECT_EQ(f.delegate.thumbnailReads(), 2) << "an image that cannot be read is not read again";
}

TEST(ResultRowTest, ApplicationIconsAreAskedForOnceWhenFound) {
    RowFixture f;
    const auto known = f.item("a", "org.gnome.gedit");
    const auto unknown = f.item("a", "org.example.missing");
    for (int i = 0; i < 3; ++i) f.delegate.picture(f.row(known), Theme::light());
    EXPECT_EQ(f.workspace.iconLookups, 1);
    // Unlike a failed thumbnail, a failed lookup is not remembered: three requests add three
    // lookups to the one made for the known application, 4 in total.
    for (int i = 0; i < 3; ++i) f.delegate.picture(f.row(unknown), Theme::light());
    EXPECT_EQ(f.workspace.iconLookups, 4) << "an identifier without an application is asked again";
}

// Paints one row into an image of its own, 62 high: 46 for the row and 8 above and below. The
// image starts out transparent, so the alpha of a pixel tells whether the row painted there.
QImage paintRow(RowFixture& f, const ResultRow& row, bool hovering, const Theme& theme = Theme::light()) {
    QImage image(330, 46 + 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    f.delegate.paintRow(painter, row, image.rect(), theme, hovering);
    // The painter points to this local image, so it has to let go of it before the image is
    // returned.
    painter.end();
    return image;
}

// The bounds are inclusive because QRect puts bottom() and right() on the last pixel inside: a
// height of 38 from top 12 ends at 49.
int countPixels(const QImage& image, const QRect& area, const std::function<bool(QColor)>& test) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) count += test(image.pixelColor(x, y)) ? 1 : 0;
    return count;
}

TEST(ResultRowTest, TheSelectedRowIsAccentWithWhiteText) {
    RowFixture f;
    auto item = f.item("selected text");
    item.isPinned = true;
    ResultRow row = f.row(item, 0, true);
    const QImage selected = paintRow(f, row, false);
    // The row lies 8 points inside the list's padding.
    const QRect rowArea = ResultRowDelegate::rowRect(row, QRect(0, 0, 330, 62));
    EXPECT_EQ(rowArea, QRect(8, 8, 314, 46));
    // Three points in from the left at mid-height is past the rounded corner and before the
    // picture, so only the background is sampled.
    EXPECT_EQ(selected.pixelColor(rowArea.left() + 3, rowArea.center().y()), Theme::light().accent());
    EXPECT_EQ(selected.pixelColor(rowArea.left(), rowArea.top()).alpha(), 0) << "rounded corner";
    const QRect text(rowArea.left() + 50, rowArea.top() + 4, 120, 38);
    // Smoothed text has few pixels of pure white, so a small minimum is asked for and not an exact
    // count.
    EXPECT_GT(countPixels(selected, text, [](QColor c) { return c == QColor(Qt::white); }), 10);
    // No orange pin on the accent: it turns white.
    EXPECT_EQ(countPixels(selected, rowArea, [](QColor c) { return c == Theme::light().orange(); }), 0);

    // The same pinned item without the selection: the background is clear and the pin is orange,
    // which proves that the count of zero above was not due to a missing pin.
    const QImage plain = paintRow(f, f.row(item, 0, false), false);
    EXPECT_EQ(plain.pixelColor(rowArea.left() + 3, rowArea.center().y()).alpha(), 0) << "clear";
    EXPECT_GT(countPixels(plain, rowArea, [](QColor c) { return c == Theme::light().orange(); }), 0);
    const QImage hovered = paintRow(f, f.row(item, 0, false), true);
    // Over a transparent image the alpha left is that of the hover fill itself. The tolerance
    // allows for rounding to 8 bits per channel.
    EXPECT_NEAR(hovered.pixelColor(rowArea.left() + 3, rowArea.center().y()).alphaF(),
                Theme::light().softFill().alphaF(), 0.01);
}

// Symbols are looked up by string at run time, so a misspelt name would still compile. A new
// symbol used in the rows belongs in this list.
TEST(ResultRowTest, TheSymbolsTheRowsDrawExist) {
    for (const char* name :
         {"folder.fill", "envelope.fill", "link", "key.fill", "text.quote", "eye.slash.fill", "pin.fill",
          "chevron.right", "camera.viewfinder", "arrow.down.circle", "photo", "curlybraces",
          "chevron.left.forwardslash.chevron.right", "envelope", "text.alignleft"})
        EXPECT_TRUE(symbols::exists(name)) << name;
}

}  // namespace
}  // namespace palettetest
