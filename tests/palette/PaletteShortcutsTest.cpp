// The key an action shows is the key that runs it: one table holds both.
#include <gtest/gtest.h>

#include "palette/PaletteShortcuts.h"
#include "support/qt/PaletteFixture.h"

using namespace palettetest;

namespace {

enum class Row { text, colour, imageWithText, folder, credential, link, nothing };

const char* name(Row row) {
    switch (row) {
        case Row::text:
            return "text";
        case Row::colour:
            return "colour";
        case Row::imageWithText:
            return "image with text";
        case Row::folder:
            return "folder";
        case Row::credential:
            return "credential";
        case Row::link:
            return "saved link";
        case Row::nothing:
            return "nothing selected";
    }
    return "";
}

void prepare(PaletteFixture& f, Row row) {
    switch (row) {
        case Row::text:
            f.addText("some text");
            break;
        case Row::colour:
            f.addText("#3A7BD5");
            break;
        case Row::imageWithText:
            f.addImage("img", "key sk_live_abcdefghijklmnop1234");
            break;
        case Row::folder:
            f.addFolder("Work");
            break;
        case Row::credential:
            f.addSaved(marrowdeck::SavedKind::credential, "hunter2", "Mail", std::string("ann"));
            break;
        case Row::link:
            f.addSaved(marrowdeck::SavedKind::link, "example.org");
            break;
        case Row::nothing:
            break;
    }
    f.show();
    if (row == Row::folder) f.model().search().setScope(PaletteScope::folders);
    if (row == Row::credential || row == Row::link) f.model().search().setScope(PaletteScope::saved);
    f.settle();
}

// What the palette did, as far as a person or the shell can tell.
QString outcome(PaletteFixture& f) {
    f.settle();
    QStringList parts = f.commandNames();
    PaletteModel& model = f.model();
    parts << "overlay " + (model.overlay() ? QString::number(int(model.overlay()->kind())) : QString("none"));
    parts << "toast " + model.status().toast().value_or(QString());
    if (const auto item = model.search().selectedItem())
        parts << (f.history().item(item->id)->isPinned ? "pinned" : "not pinned");
    if (const auto& folder = model.search().openFolder())
        parts << "in " + QString::fromStdString(folder->name);
    parts << "blur " + QString::number(model.sensitiveBlur().version()) +
                 (model.sensitiveBlur().busyID() ? " busy" : "");
    if (model.savedItems().card().draft()) parts << "saved-item draft";
    parts << "saved pastes " + QString::number(f.timeSaved.count(TimeSavedTracker::Event::savedPaste));
    return parts.join(", ");
}

// The key caps as the fixture writes a key ("ctrl+shift+s").
QString written(const QStringList& caps) {
    QStringList names;
    for (const QString& cap : caps) {
        if (cap == "Ctrl")
            names << "ctrl";
        else if (cap == "Shift")
            names << "shift";
        else if (cap == "↩")
            names << "return";
        else if (cap == "Backspace")
            names << "delete";
        else if (cap == "←")
            names << "left";
        else if (cap == "→")
            names << "right";
        else
            names << cap.toLower();
    }
    return names.join('+');
}

}  // namespace

TEST(PaletteShortcutsTest, EveryKeyAnActionShowsDoesWhatTheActionDoes) {
    int checked = 0;
    for (const Row row : {Row::text, Row::colour, Row::imageWithText, Row::folder, Row::credential, Row::link,
                          Row::nothing}) {
        PaletteFixture listing;
        prepare(listing, row);
        for (const PaletteAction& listed : listing.model().actionsCard().available()) {
            if (!listed.shortcut) continue;
            SCOPED_TRACE(std::string(name(row)) + ": " + listed.id.toStdString());
            PaletteFixture byAction;
            prepare(byAction, row);
            for (const PaletteAction& action : byAction.model().actionsCard().available())
                if (action.id == listed.id) action.perform();
            PaletteFixture byKey;
            prepare(byKey, row);
            EXPECT_TRUE(byKey.press(written(listed.keyCaps()))) << written(listed.keyCaps()).toStdString();
            EXPECT_EQ(outcome(byKey), outcome(byAction));
            ++checked;
        }
    }
    EXPECT_GE(checked, 20);
}

TEST(PaletteShortcutsTest, EachShortcutsShownKeyFindsItAgain) {
    const PaletteShortcut all[] = {
        PaletteShortcut::activate,
        PaletteShortcut::copy,
        PaletteShortcut::pin,
        PaletteShortcut::save,
        PaletteShortcut::downloadImage,
        PaletteShortcut::rename,
        PaletteShortcut::preview,
        PaletteShortcut::markUp,
        PaletteShortcut::blur,
        PaletteShortcut::pasteRecognizedText,
        PaletteShortcut::pasteIntoSearch,
        PaletteShortcut::editSaved,
        PaletteShortcut::newSaved,
        PaletteShortcut::deleteRow,
        PaletteShortcut::actions,
        PaletteShortcut::settings,
        PaletteShortcut::focusSearch,
        PaletteShortcut::hide,
    };
    for (const PaletteShortcut shortcut : all) {
        const QStringList caps = keyCaps(shortcut);
        ASSERT_FALSE(caps.isEmpty()) << int(shortcut);
        EXPECT_EQ(shortcutFor(key(written(caps))), shortcut) << written(caps).toStdString();
    }
    // Shift picks the shortcut written with it, else the one without.
    EXPECT_EQ(shortcutFor(key("ctrl+shift+s")), PaletteShortcut::downloadImage);
    EXPECT_EQ(shortcutFor(key("ctrl+shift+p")), PaletteShortcut::pin);
    EXPECT_EQ(shortcutFor(key("ctrl+return")), PaletteShortcut::copy);
    EXPECT_EQ(shortcutFor(key("shift+return")), PaletteShortcut::activate);
    EXPECT_FALSE(shortcutFor(key("p")));
    EXPECT_FALSE(shortcutFor(key("ctrl+1")));
}

TEST(PaletteShortcutsTest, ACardsKeysAreFoundWhereTheyApplyAndNotOnTheList) {
    const struct {
        PaletteShortcut shortcut;
        QString shown;
        // The list has a shortcut of its own on the same key.
        bool listHasKey;
    } cases[] = {
        {PaletteShortcut::quit, "Ctrl+Q", false},
        {PaletteShortcut::submit, "Ctrl+↩", true},
        {PaletteShortcut::saveText, "Ctrl+S", true},
        {PaletteShortcut::copyForSheets, "Ctrl+T", false},
        {PaletteShortcut::copyOutput, "Ctrl+Shift+C", true},
        {PaletteShortcut::editOutput, "Ctrl+E", true},
        {PaletteShortcut::exportTable, "Ctrl+Shift+S", true},
        {PaletteShortcut::previousWeek, "Ctrl+←", false},
        {PaletteShortcut::nextWeek, "Ctrl+→", false},
        {PaletteShortcut::thisWeek, "Ctrl+T", false},
        {PaletteShortcut::refreshCalendar, "Ctrl+R", true},
        {PaletteShortcut::editReminder, "Ctrl+E", true},
        {PaletteShortcut::newReminder, "Ctrl+N", true},
        {PaletteShortcut::saveMarkup, "Ctrl+S", true},
        {PaletteShortcut::undo, "Ctrl+Z", false},
        {PaletteShortcut::redo, "Ctrl+Shift+Z", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown.toStdString());
        EXPECT_EQ(keyText(c.shortcut), c.shown);
        const PaletteKeyEvent pressed = key(written(keyCaps(c.shortcut)));
        EXPECT_TRUE(isShortcut(pressed, c.shortcut));
        const std::optional<PaletteShortcut> onList = shortcutFor(pressed);
        EXPECT_EQ(onList.has_value(), c.listHasKey);
        EXPECT_NE(onList, c.shortcut);
    }
    // Shift is asked for where the table writes it, and may come with a key
    // written without it.
    EXPECT_FALSE(isShortcut(key("ctrl+c"), PaletteShortcut::copyOutput));
    EXPECT_TRUE(isShortcut(key("ctrl+shift+t"), PaletteShortcut::copyForSheets));
    EXPECT_FALSE(isShortcut(key("t"), PaletteShortcut::copyForSheets));
    // Two keys shown as one hint share their modifier.
    EXPECT_EQ(keyCaps(PaletteShortcut::previousWeek, PaletteShortcut::nextWeek),
              QStringList({"Ctrl", "←", "→"}));
    EXPECT_EQ(keyCaps(PaletteShortcut::copy, PaletteShortcut::copyOutput),
              QStringList({"Ctrl", "C", "Ctrl", "Shift", "C"}));
    EXPECT_EQ(quickPasteCaps(3), QStringList({"Ctrl", "3"}));
    // A text names a shortcut by its name in code.
    EXPECT_EQ(shortcutWithHintName("newSaved"), PaletteShortcut::newSaved);
    EXPECT_EQ(hintName(PaletteShortcut::newSaved), "newSaved");
    EXPECT_FALSE(shortcutWithHintName("Ctrl+V"));
}

TEST(PaletteShortcutsTest, AChangedKeyIsGivenBackAfter) {
    {
        const ShortcutKeyChange change({PaletteShortcut::actions, PaletteKey::other, u'j', true, false});
        EXPECT_EQ(keyText(PaletteShortcut::actions), "Ctrl+J");
        EXPECT_EQ(shortcutFor(key("ctrl+j")), PaletteShortcut::actions);
        EXPECT_FALSE(shortcutFor(key("ctrl+k")));
    }
    EXPECT_EQ(keyText(PaletteShortcut::actions), "Ctrl+K");
    EXPECT_EQ(shortcutFor(key("ctrl+k")), PaletteShortcut::actions);
    EXPECT_FALSE(shortcutFor(key("ctrl+j")));
}
