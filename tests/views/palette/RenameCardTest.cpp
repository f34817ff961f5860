/*
 * Checks the rename card both over the palette's model and alone over a plain text. With the
 * model, the overlay decides the title, placeholder and hint, while the field and the model's
 * rename draft follow each other. Keys typed in the field go to a handler first, which takes
 * Return, Enter and Escape to save or cancel and leaves the rest to the field. Tests over the
 * model start a rename or set the overlay, then read the card's widgets, the stored history or the
 * model's status.
 */
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include "palette/CardText.h"
#include "support/qt/PaletteFixture.h"
#include "views/cards/RenameCard.h"
#include "views/panel/PaletteCards.h"

using namespace palettetest;

namespace {

// Compared with the card's label word for word, so new wording has to be changed in both places.
const QString itemHint =
    "Shown in the list instead of the content, and found by search. Leave empty to remove. ↩ to save · esc "
    "to cancel";
const QString folderHint = "↩ to save · esc to cancel";

}  // namespace

TEST(RenameCardTest, TitlePlaceholderAndHintFollowWhatIsRenamed) {
    PaletteFixture f;
    // 59 letters, then an emoji of two UTF-16 units and a flag of four: the
    // 60th character is the emoji, whole.
    const std::string longText = std::string(59, 'a') + "😀🇫🇷 and more";
    // The expected placeholder is 60 characters but 61 UTF-16 units, 59 letters and two for the
    // emoji. A cut after 60 units would split the emoji in half.
    const auto text = f.addText(longText);
    const auto shortText = f.addText("short");
    // The image's words must not turn up as its placeholder, which is plain "Name", as for an item
    // without text.
    const auto image = f.addImage("img", std::string("recognised words"));
    ClipboardItem noText = shortText;
    noText.text = std::nullopt;
    const auto folder = f.addFolder("Work");
    // Three kinds of line break. The carriage return and line feed count as one, so they become a
    // single space, not two.
    const auto lines = f.addText("first line\nsecond line\r\nthird\u2028fourth");

    const struct {
        const char* name;
        PaletteOverlay overlay;
        QString title;
        QString placeholder;
        QString hint;
    } cases[] = {
        {"long text", PaletteOverlay::itemRename(text), "Rename Item", QString(59, 'a') + "😀", itemHint},
        {"short text", PaletteOverlay::itemRename(shortText), "Rename Item", "short", itemHint},
        {"image", PaletteOverlay::itemRename(image), "Rename Item", "Name", itemHint},
        {"no text", PaletteOverlay::itemRename(noText), "Rename Item", "Name", itemHint},
        {"folder", PaletteOverlay::folderRename(folder), "Rename Folder", "Folder name", folderHint},
        // The field has one line: the text's line breaks read as spaces.
        {"several lines", PaletteOverlay::itemRename(lines), "Rename Item",
         "first line second line third fourth", itemHint},
    };
    // One card serves every case, so each also checks that nothing of the previous overlay is left
    // behind. The card has no parent widget, so the test owns it.
    std::unique_ptr<RenameCard> owner(PaletteCards::renameCard(f.model()));
    RenameCard& card = *owner;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        f.model().setOverlay(c.overlay);
        EXPECT_EQ(card.titleLabel()->text(), c.title);
        EXPECT_EQ(card.field()->placeholderText(), c.placeholder);
        EXPECT_EQ(card.hintLabel()->text(), c.hint);
    }
    EXPECT_EQ(card.sizeHint().width(), 340);
}

TEST(RenameCardTest, TheFieldEditsTheModelsTextAndTakesTheFocus) {
    PaletteFixture f;
    const auto item = f.addText("text");
    f.show();
    f.model().historyEdits().beginRenameItem(item);
    std::unique_ptr<RenameCard> owner(PaletteCards::renameCard(f.model()));
    RenameCard& card = *owner;
    card.show();
    EXPECT_EQ(card.focusWidget(), card.field());
    // An item without a custom name starts with an empty field; its own text is offered only as
    // the placeholder.
    EXPECT_EQ(card.field()->text(), "");

    QTest::keyClicks(card.field(), "Report");
    EXPECT_EQ(f.model().historyEdits().renameDraft().text(), "Report");
    // The other direction: a draft changed outside the card appears in the field at once, with no
    // event loop run between.
    f.model().historyEdits().renameDraft().setText("From elsewhere");
    EXPECT_EQ(card.field()->text(), "From elsewhere");
}

// Return and Escape are the model's; every other key is typed.
TEST(RenameCardTest, KeysInTheFieldReachTheModelFirst) {
    const struct {
        const char* name;
        bool folder;
        Qt::Key key;
        // "  Report" here means that the typed name is saved; the checks below expect it trimmed.
        // Any other value is what must remain after Escape.
        std::optional<std::string> stored;  // the item's custom name, or the folder's name
        QString toast;
    } cases[] = {
        {"return saves an item's name", false, Qt::Key_Return, "  Report", "Renamed"},
        {"enter saves too", false, Qt::Key_Enter, "  Report", "Renamed"},
        {"escape keeps the old name", false, Qt::Key_Escape, std::nullopt, ""},
        {"return renames a folder", true, Qt::Key_Return, "  Report", ""},
        {"escape leaves the folder", true, Qt::Key_Escape, "Work", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PaletteFixture f;
        const auto item = f.addText("text");
        const auto folder = f.addFolder("Work");
        f.show();
        if (c.folder) {
            f.model().historyEdits().beginRenameFolder(folder);
            // Emptied so that the saved name can only come from what is typed below, not from the
            // folder's present name.
            f.model().historyEdits().renameDraft().setText({});
        } else {
            f.model().historyEdits().beginRenameItem(item);
        }
        std::unique_ptr<RenameCard> owner(PaletteCards::renameCard(f.model()));
        RenameCard& card = *owner;
        card.show();
        // Read before any typing, so the rise by exactly one shows that closing the card asks once
        // for the search field's focus, whether the name was saved or dropped.
        const qint64 focus = f.model().searchFocusToken();
        QTest::keyClicks(card.field(), "  Report");
        EXPECT_TRUE(f.model().overlay()) << "letters and spaces are typed";
        QTest::keyClick(card.field(), c.key);
        EXPECT_FALSE(f.model().overlay());
        EXPECT_EQ(f.model().searchFocusToken(), focus + 1);
        if (c.folder) {
            // The model trims the name before it is stored.
            EXPECT_EQ(f.history().folderSummaries().front().folder.name,
                      c.stored == "  Report" ? std::string("Report") : *c.stored);
        } else {
            // An item's custom name is kept in originalFileName. After Escape it is still unset,
            // not an empty string.
            const auto stored = f.history().item(item.id)->originalFileName;
            EXPECT_EQ(stored, c.stored ? std::optional<std::string>("Report") : std::nullopt);
            EXPECT_EQ(f.model().status().toast().value_or(""), c.toast);
        }
    }
}

// Built alone over its text, the card edits it and names what is renamed.
TEST(RenameCardTest, BuiltAloneItEditsItsTextAndNamesWhatIsRenamed) {
    CardText text;
    QStringList keysSeen;
    // Returning false declines each key, so it goes on to the field. The handler gets the
    // characters in lower case, "trips", while the field keeps the capital.
    RenameCard card(text, [&keysSeen](const PaletteKeyEvent& event) {
        keysSeen.append(event.chars);
        return false;
    });
    card.show();
    // Until setRenamed() is given an item, the card speaks of a folder.
    EXPECT_EQ(card.titleLabel()->text(), "Rename Folder");
    QTest::keyClicks(card.field(), "Trips");
    EXPECT_EQ(text.text(), "Trips");
    EXPECT_EQ(keysSeen.join(""), "trips");
    ClipboardItem item;
    item.text = "short";
    card.setRenamed(item);
    EXPECT_EQ(card.titleLabel()->text(), "Rename Item");
    EXPECT_EQ(card.field()->placeholderText(), "short");
}
