#include <gtest/gtest.h>

#include "support/qt/PaletteFixture.h"

using namespace palettetest;

namespace {

struct Pills : PaletteFixture {
    Pills() {
        addText("from slack", 30, "Slack");
        addText("from the editor", 20, "Text Editor");
        addText("from the terminal", 10, "GNOME Terminal");
        show();
    }
    QStringList labels() {
        QStringList list;
        for (const SearchFilterPill& pill : model().search().searchPills())
            list.append(pill.label + (pill.matched ? "" : " (unmatched)"));
        return list;
    }
};

}  // namespace

TEST(PaletteModelPillsTest, PillsFromTheQuery) {
    const struct {
        const char* query;
        QStringList pills;
        std::optional<QString> completion;
    } cases[] = {
        {"invoice", {}, std::nullopt},
        {"@sla", {}, "slack"},
        {"@sla ", {"Slack"}, std::nullopt},
        {"@slack", {"Slack"}, std::nullopt},
        {"@", {}, "gnometerminal"},
        {"@zzz notes", {"@zzz (unmatched)"}, std::nullopt},
        {"@term yesterday", {"GNOME Terminal", "Yesterday"}, std::nullopt},
        {"notes @slack @tex", {"Slack"}, "texteditor"},
        {"@te", {}, "gnometerminal"},  // a word of the name, the most recently used
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        Pills f;
        f.model().search().setQuery(c.query);
        EXPECT_EQ(f.labels(), c.pills);
        EXPECT_EQ(f.model().search().appCompletion()
                      ? std::optional(f.model().search().appCompletion()->token)
                      : std::nullopt,
                  c.completion);
    }
}

TEST(PaletteModelPillsTest, TabAcceptsTheCompletion) {
    Pills f;
    f.model().search().setQuery("notes  @sla");
    EXPECT_TRUE(f.press("tab"));
    EXPECT_EQ(f.model().search().query(), "notes  @slack ");
    EXPECT_FALSE(f.model().search().appCompletion());
    EXPECT_EQ(f.labels(), QStringList({"Slack"}));
    EXPECT_EQ(f.model().search().scope(), PaletteScope::all);
    EXPECT_FALSE(f.model().search().acceptAppCompletion());
    f.press("tab");  // nothing to complete: the next scope
    EXPECT_EQ(f.model().search().scope(), PaletteScope::screenshots);
}

// Only the word being typed is replaced, whatever white space comes before it.
TEST(PaletteModelPillsTest, TabReplacesOnlyTheLastWord) {
    const struct {
        QString query;
        QString completed;
    } cases[] = {
        {"notes\t@ter", "notes\t@gnometerminal "},
        {"notes\n@ter", "notes\n@gnometerminal "},
        {QString::fromUtf8("notes\u00a0@ter"), QString::fromUtf8("notes\u00a0@gnometerminal ")},
        {QString::fromUtf8("😀 @ter"), QString::fromUtf8("😀 @gnometerminal ")},
        {"@ter", "@gnometerminal "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query.toStdString());
        Pills f;
        f.model().search().setQuery(c.query);
        EXPECT_TRUE(f.model().search().acceptAppCompletion());
        EXPECT_EQ(f.model().search().query(), c.completed);
    }
}

TEST(PaletteModelPillsTest, RemovingAPillRemovesItsWords) {
    const struct {
        const char* query;
        SearchFilterPill::Kind kind;
        QString word;
        QString left;
    } cases[] = {
        {"last Week  notes Yesterday", SearchFilterPill::Kind::date, "", "notes"},
        {"this month today report", SearchFilterPill::Kind::date, "", "report"},
        {"@Slack  plans   @slack @slacker", SearchFilterPill::Kind::app, "slack", "plans @slacker"},
        {"last notes", SearchFilterPill::Kind::date, "", "last notes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        Pills f;
        f.model().search().setQuery(c.query);
        const qint64 focus = f.model().searchFocusToken();
        SearchFilterPill pill;
        pill.kind = c.kind;
        pill.appWord = c.word;
        f.model().removePill(pill);
        EXPECT_EQ(f.model().search().query(), c.left);
        EXPECT_EQ(f.model().searchFocusToken(), focus + 1);
    }
}

TEST(PaletteModelPillsTest, PillsAreAnnouncedOnlyWhenTheyChange) {
    Pills f;
    f.model().search().setQuery("@slack a");
    int announced = 0;
    QObject::connect(&f.model().search(), &SearchSession::searchPillsChanged, [&] { ++announced; });
    f.model().search().setQuery("@slack ab");
    EXPECT_EQ(announced, 0);
    f.model().search().setQuery("ab");
    EXPECT_EQ(announced, 1);
}
