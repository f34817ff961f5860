#include <gtest/gtest.h>

#include <functional>

#include "support/qt/PaletteFixture.h"

using namespace palettetest;

namespace {

enum class Selected { text, image, imageWithText, saved, nothing };

struct CommandKeyCase {
    const char* key;
    Selected selected;
    bool taken;
    std::function<void(PaletteFixture&)> expect;
    KeyFocus focus = KeyFocus::none;
    bool focusSelection = false;
    const char* query = "";
};

void prepare(PaletteFixture& f, Selected selected) {
    switch (selected) {
        case Selected::text:
            f.addText("older", 10);
            f.addText("some text");
            break;
        case Selected::image:
            f.addImage("img");
            break;
        case Selected::imageWithText:
            f.addImage("img", "key sk_live_abcdefghijklmnop1234");
            break;
        case Selected::saved:
            f.addSaved(marrowdeck::SavedKind::link, "example.org");
            break;
        case Selected::nothing:
            break;
    }
    f.show();
    if (selected == Selected::saved) f.model().search().setScope(PaletteScope::saved);
}

auto overlayIs(std::optional<PaletteOverlay::Kind> kind) {
    return [kind](PaletteFixture& f) {
        if (kind)
            EXPECT_EQ(f.model().overlay(), *kind);
        else
            EXPECT_FALSE(f.model().overlay());
    };
}

auto sent(QStringList names) {
    return [names](PaletteFixture& f) { EXPECT_EQ(f.commandNames(), names); };
}

auto unchanged() {
    return [](PaletteFixture& f) {
        EXPECT_TRUE(f.commands.empty());
        EXPECT_FALSE(f.model().overlay());
        EXPECT_FALSE(f.model().status().toast());
    };
}

auto queryIs(const char* query) {
    return [query](PaletteFixture& f) { EXPECT_EQ(f.model().search().query(), query); };
}

}  // namespace

TEST(PaletteModelCommandKeysTest, TheCommandKeyTable) {
    const KeyFocus field = KeyFocus::textField;
    const CommandKeyCase cases[] = {
        {"a", Selected::text, false, unchanged()},
        {"ctrl+delete", Selected::text, false, queryIs("some"), field, false, "some"},
        {"ctrl+delete", Selected::text, true, queryIs(""), KeyFocus::none, false, "some"},
        {"ctrl+delete", Selected::text, true, overlayIs(PaletteOverlay::confirm)},
        {"ctrl+k", Selected::text, true, overlayIs(PaletteOverlay::actions)},
        {"ctrl+n", Selected::text, true, overlayIs(PaletteOverlay::editSaved)},
        {"ctrl+e", Selected::text, false, unchanged()},
        {"ctrl+e", Selected::saved, true, overlayIs(PaletteOverlay::editSaved)},
        {"ctrl+shift+s", Selected::image, true, sent({"downloadImage"})},
        {"ctrl+shift+s", Selected::text, true, overlayIs(PaletteOverlay::folderPicker)},
        {"ctrl+s", Selected::text, true, overlayIs(PaletteOverlay::folderPicker)},
        {"ctrl+s", Selected::saved, true,
         [](PaletteFixture& f) { EXPECT_EQ(f.model().status().toast(), QString("Already saved")); }},
        {"ctrl+p", Selected::text, true,
         [](PaletteFixture& f) { EXPECT_EQ(f.model().status().toast(), QString("Pinned to Saved")); }},
        {"ctrl+f", Selected::text, true,
         [](PaletteFixture& f) { EXPECT_EQ(f.model().searchFocusToken(), 2); }},
        {"ctrl+,", Selected::text, true, overlayIs(PaletteOverlay::settings)},
        {"ctrl+y", Selected::text, true, overlayIs(PaletteOverlay::preview)},
        {"ctrl+y", Selected::nothing, true, unchanged()},
        {"ctrl+r", Selected::text, true, overlayIs(PaletteOverlay::renameItem)},
        {"ctrl+r", Selected::saved, true, unchanged()},
        {"ctrl+d", Selected::image, true, overlayIs(PaletteOverlay::markup)},
        {"ctrl+d", Selected::text, true, unchanged()},
        {"ctrl+b", Selected::text, true, unchanged()},
        {"ctrl+w", Selected::text, true, sent({"hide"})},
        {"ctrl+c", Selected::text, false, unchanged(), field, true},
        {"ctrl+c", Selected::text, true, sent({"copy"}), field, false},
        {"ctrl+c", Selected::saved, true, sent({"copyText"})},
        {"ctrl+c", Selected::nothing, false, unchanged()},
        {"ctrl+shift+c", Selected::text, true, sent({"copy"}), field, true},
        {"ctrl+v", Selected::text, false, unchanged(), field},
        {"ctrl+shift+v", Selected::imageWithText, true,
         [](PaletteFixture& f) {
             ASSERT_EQ(f.commandNames(), QStringList({"pasteText"}));
             EXPECT_EQ(std::get<command::PasteText>(f.commands[0]).text, "key sk_live_abcdefghijklmnop1234");
         }},
        {"ctrl+shift+v", Selected::image, true,
         [](PaletteFixture& f) {
             EXPECT_TRUE(f.commands.empty());
             EXPECT_EQ(f.model().status().toast(), QString("No text found in this image"));
         }},
        {"ctrl+shift+v", Selected::text, true, unchanged()},
        {"ctrl+1", Selected::text, true,
         [](PaletteFixture& f) {
             ASSERT_EQ(f.commandNames(), QStringList({"paste"}));
             EXPECT_EQ(std::get<command::Paste>(f.commands[0]).item.text, "some text");
         }},
        {"ctrl+2", Selected::text, true, sent({"paste"})},
        {"ctrl+3", Selected::text, true, unchanged()},
        {"ctrl+1", Selected::saved, true, unchanged()},
        {"ctrl+0", Selected::text, false, unchanged()},
    };
    for (const CommandKeyCase& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " on " + std::to_string(int(c.selected)) + " focus " +
                     std::to_string(int(c.focus)));
        PaletteFixture f;
        prepare(f, c.selected);
        f.model().search().setQuery(c.query);
        f.commands.clear();
        EXPECT_EQ(f.press(c.key, c.focus, c.focusSelection), c.taken);
        if (c.expect) c.expect(f);
    }
}

TEST(PaletteModelCommandKeysTest, PastingIntoTheQueryMakesOneLine) {
    const struct {
        std::optional<QString> clipboard;
        QString query;
    } cases[] = {
        {"a\n\nb  ", "xa b"},
        {"\t line one\r\nline two\u2028three \t", "xline one line two three"},
        {QString(300, u'z'), "x" + QString(200, u'z')},
        // Cut after whole characters: an emoji or an accented letter is never halved.
        {QString(199, u'z') + QString::fromUtf8("😀😀"), "x" + QString(199, u'z') + QString::fromUtf8("😀")},
        {QString(199, u'z') + QString::fromUtf8("e\u0301e\u0301"),
         "x" + QString(199, u'z') + QString::fromUtf8("e\u0301")},
        {std::nullopt, "x"},
    };
    for (const auto& c : cases) {
        PaletteFixture f;
        f.show();
        f.model().search().setQuery("x");
        f.desktop.clipboard = c.clipboard;
        EXPECT_TRUE(f.press("ctrl+v"));
        EXPECT_EQ(f.model().search().query(), c.query);
        EXPECT_EQ(f.model().searchFocusToken(), c.clipboard ? 2 : 1);
    }
}
