#include <gtest/gtest.h>

#include "support/qt/PaletteFixture.h"

using namespace palettetest;

namespace {

QStringList ids(const QList<PaletteAction>& actions) {
    QStringList list;
    for (const PaletteAction& action : actions) list.append(action.id);
    return list;
}

QStringList titles(const QList<PaletteAction>& actions) {
    QStringList list;
    for (const PaletteAction& action : actions) list.append(action.title);
    return list;
}

const PaletteAction& find(const QList<PaletteAction>& actions, const QString& id) {
    for (const PaletteAction& action : actions)
        if (action.id == id) return action;
    throw std::logic_error("no action " + id.toStdString());
}

}  // namespace

TEST(PaletteModelActionsTest, WithNothingSelectedOnlyTheApplicationsActions) {
    PaletteFixture f;
    f.show();
    EXPECT_EQ(titles(f.model().actionsCard().available()),
              QStringList({"Open Settings", "Pick Color from Screen"}));
    EXPECT_EQ(f.model().actionsCard().available().first().keyCaps(), QStringList({"Ctrl", ","}));
}

TEST(PaletteModelActionsTest, ATextItemsList) {
    PaletteFixture f;
    const auto item = f.addText("#FF8800");
    f.history().renameItemFile(item.id, std::string("Brand orange"));
    f.history().setPinned(item.id, true);
    f.show();
    f.show(RunningApplication{1, "org.gnome.TextEditor", "Text Editor", "x", 1});
    const QList<PaletteAction> actions = f.model().actionsCard().available();
    const QStringList list = ids(actions);
    EXPECT_EQ(list.mid(0, 6), QStringList({"paste", "copy", "pin", "folder", "rename", "preview"}));
    EXPECT_EQ(find(actions, "paste").title, "Paste to Text Editor");
    EXPECT_EQ(find(actions, "paste").section, "Text");
    EXPECT_EQ(find(actions, "pin").title, "Unpin");
    EXPECT_EQ(find(actions, "pin").symbol, "pin.slash");
    EXPECT_EQ(find(actions, "rename").title, "Rename… (Brand orange)");
    EXPECT_EQ(find(actions, "copy").keyCaps(), QStringList({"Ctrl", "C"}));
    // The colour entries come after the smart actions and before the picker.
    const qsizetype rgb = list.indexOf("color-rgb");
    ASSERT_GT(rgb, 0);
    EXPECT_EQ(list[rgb + 1], "color-hsl");
    EXPECT_EQ(list[rgb + 2], "pick-color");
    EXPECT_TRUE(list[rgb - 1].startsWith("t-"));
    EXPECT_EQ(list.mid(list.size() - 2), QStringList({"delete", "clear"}));
    EXPECT_TRUE(find(actions, "delete").isDestructive);
    EXPECT_FALSE(list.contains("unfolder"));

    find(actions, "color-rgb").perform();
    ASSERT_EQ(f.commandNames(), QStringList({"copyText"}));
    EXPECT_EQ(std::get<command::CopyText>(f.commands[0]).text, "rgb(255, 136, 0)");

    PaletteFixture g;
    g.addText("FF8800");
    g.show();
    EXPECT_FALSE(ids(g.model().actionsCard().available()).contains("color-rgb"));
    EXPECT_EQ(find(g.model().actionsCard().available(), "paste").title, "Paste to Active App");
}

TEST(PaletteModelActionsTest, AnImagesList) {
    PaletteFixture f;
    f.addImage("shot", std::nullopt, marrowdeck::ItemSource::screenshotFolder);
    f.show();
    QList<PaletteAction> actions = f.model().actionsCard().available();
    EXPECT_FALSE(ids(actions).contains("ocr-paste"));
    EXPECT_FALSE(ids(actions).contains("ocr"));
    for (const char* id : {"download", "save-as", "open", "sensitive"})
        EXPECT_TRUE(ids(actions).contains(id)) << id;
    EXPECT_EQ(find(actions, "paste").section, "Screenshot");
    EXPECT_EQ(find(actions, "sensitive").title, "Hide Sensitive Info");

    f.model().actionsCard().filter().setQuery("hide");
    EXPECT_EQ(ids(f.model().actionsCard().filtered()), QStringList({"sensitive"}));
    f.model().actionsCard().filter().setQuery("blur");
    EXPECT_EQ(ids(f.model().actionsCard().filtered()), QStringList({"sensitive"}));
    f.model().actionsCard().filter().setQuery("  DEL ");
    EXPECT_EQ(titles(f.model().actionsCard().filtered()),
              QStringList({"Delete Item", "Delete All History…"}));
    f.model().actionsCard().filter().setQuery("image save");
    EXPECT_EQ(titles(f.model().actionsCard().filtered()),
              QStringList({"Save to Downloads", "Save Image As…"}));

    find(actions, "open").perform();
    ASSERT_EQ(f.commandNames(), QStringList({"openURL", "hide"}));
    EXPECT_EQ(std::get<command::OpenURL>(f.commands[0]).url,
              QUrl::fromLocalFile(f.images->pathOf("shot.png")));
}

TEST(PaletteModelActionsTest, FolderAndSavedItemLists) {
    PaletteFixture f;
    const auto folder = f.addFolder("Work");
    f.show();
    f.model().search().setScope(PaletteScope::folders);
    EXPECT_EQ(ids(f.model().actionsCard().available()),
              QStringList({"openfolder", "rename", "deletefolder"}));
    find(f.model().actionsCard().available(), "openfolder").perform();
    EXPECT_EQ(f.model().search().openFolder(), folder);

    const struct {
        marrowdeck::SavedKind kind;
        std::string value;
        std::optional<std::string> username;
        QStringList ids;
    } cases[] = {
        {marrowdeck::SavedKind::credential,
         "",
         std::nullopt,
         {"s-paste", "s-copy", "s-reveal", "s-edit", "s-new", "s-delete"}},
        {marrowdeck::SavedKind::credential,
         "",
         "ann",
         {"s-paste", "s-copy", "s-paste-user", "s-copy-user", "s-reveal", "s-edit", "s-new", "s-delete"}},
        {marrowdeck::SavedKind::link,
         "example.org",
         std::nullopt,
         {"s-paste", "s-copy", "s-open", "s-edit", "s-new", "s-delete"}},
        {marrowdeck::SavedKind::link,
         "not a link at all",
         std::nullopt,
         {"s-paste", "s-copy", "s-edit", "s-new", "s-delete"}},
        {marrowdeck::SavedKind::email,
         "ann@example.org",
         std::nullopt,
         {"s-paste", "s-copy", "s-edit", "s-new", "s-delete"}},
    };
    for (const auto& c : cases) {
        PaletteFixture g;
        g.addSaved(c.kind, c.value, "", c.username);
        g.show();
        g.model().search().setScope(PaletteScope::saved);
        EXPECT_EQ(ids(g.model().actionsCard().available()), c.ids) << c.value;
    }

    PaletteFixture links;
    links.addSaved(marrowdeck::SavedKind::link, "http://example.org/a");
    links.addSaved(marrowdeck::SavedKind::link, "example.org/b");
    links.show();
    links.model().search().setScope(PaletteScope::saved);
    for (const PaletteRow& row : links.model().search().rows()) {
        links.model().search().select(row.id());
        find(links.model().actionsCard().available(), "s-open").perform();
    }
    ASSERT_EQ(links.commandNames(), QStringList({"openURL", "hide", "openURL", "hide"}));
    QStringList opened{std::get<command::OpenURL>(links.commands[0]).url.toString(),
                       std::get<command::OpenURL>(links.commands[2]).url.toString()};
    opened.sort();
    EXPECT_EQ(opened, QStringList({"http://example.org/a", "https://example.org/b"}));
}

TEST(PaletteModelActionsTest, RunningAnActionClosesThePanelOrOpensTheNext) {
    PaletteFixture f;
    f.addText("text");
    f.show();
    f.model().actionsCard().open();
    f.model().actionsCard().filter().setQuery("preview");
    f.model().actionsCard().runSelected();
    EXPECT_EQ(f.model().overlay(), PaletteOverlay::preview);
    EXPECT_EQ(f.model().searchFocusToken(), 1);

    f.model().actionsCard().open();
    f.model().actionsCard().filter().setQuery("pin");
    f.model().actionsCard().runSelected();
    EXPECT_FALSE(f.model().overlay());
    EXPECT_EQ(f.model().searchFocusToken(), 2);

    f.model().actionsCard().open();
    f.model().actionsCard().filter().setIndex(99);
    f.model().actionsCard().runSelected();
    EXPECT_EQ(f.model().overlay(), PaletteOverlay::actions);
}

TEST(PaletteModelActionsTest, SmartActionsOpenTheTransformPanel) {
    PaletteFixture f;
    const auto item = f.addText("{\"b\":1}");
    f.show();
    f.model().transformPanel().run(marrowdeck::LocalAction::formatJSON, item);
    ASSERT_TRUE(f.model().transformPanel().card().state());
    EXPECT_EQ(f.model().overlay(), PaletteOverlay::transform);
    EXPECT_EQ(f.model().transformPanel().card().state()->editedText,
              QString::fromStdString(f.model().transformPanel().card().state()->output->text));
    EXPECT_EQ(f.timeSaved.count(TimeSavedTracker::Event::smartAction), 1);

    const auto broken = f.addText("{not json");
    f.model().transformPanel().run(marrowdeck::LocalAction::formatJSON, broken);
    EXPECT_FALSE(f.model().transformPanel().card().state()->output);
    EXPECT_TRUE(f.model().transformPanel().card().state()->error);
    EXPECT_EQ(f.model().transformPanel().card().state()->editedText, "");
    EXPECT_FALSE(f.model().transformPanel().card().state()->isEditing);
    EXPECT_EQ(f.timeSaved.count(TimeSavedTracker::Event::smartAction), 1);
}

// A filter word that only a section's title holds ("json" is the JSON item's
// kind, the heading of its Paste and Copy) keeps that section, but the
// highlight goes to the first entry the words find by its own title or
// keywords; where none does, to the first entry kept, its section's first.
TEST(PaletteModelActionsTest, TheHighlightGoesToWhatTheFilterFindsByItsOwnWords) {
    const struct {
        const char* query;
        const char* highlighted;
    } cases[] = {
        {"", "paste"},      {"json", "t-formatJSON"}, {"  JSON ", "t-formatJSON"},
        {"paste", "paste"}, {"organize", "pin"},      {"json minify", "t-minifyJSON"},
        {"zzz", nullptr},
    };
    PaletteFixture f;
    f.addText("{\"b\":1}");
    f.show();
    ActionsCard& card = f.model().actionsCard();
    ASSERT_EQ(find(card.available(), "paste").section, "JSON");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        card.open();
        card.filter().setQuery(c.query);
        const QList<PaletteAction> kept = card.filtered();
        if (!c.highlighted) {
            EXPECT_TRUE(kept.isEmpty());
            continue;
        }
        ASSERT_LT(card.filter().index(), kept.size());
        EXPECT_EQ(kept[card.filter().index()].id, c.highlighted);
    }
    // Return after "json" formats the item rather than pasting it raw.
    card.open();
    card.filter().setQuery("json");
    EXPECT_TRUE(f.press("return"));
    EXPECT_EQ(f.model().overlay(), PaletteOverlay::transform);
    EXPECT_FALSE(f.commandNames().contains("paste"));
}
