#include <gtest/gtest.h>

#include <functional>

#include "calendar/TimeConversionSummary.h"
#include "support/qt/PaletteFixture.h"

using namespace palettetest;

namespace {

// One key in one state: whether it is taken and what it did.
struct KeyCase {
    const char* key;
    bool taken;
    std::function<void(PaletteFixture&)> expect;
    KeyFocus focus = KeyFocus::none;
};

// Runs every case on a fresh palette made by `prepare`.
void runCases(const char* state, const std::function<void(PaletteFixture&)>& prepare,
              const std::vector<KeyCase>& cases) {
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(std::string(state) + ": " + c.key);
        PaletteFixture f;
        prepare(f);
        EXPECT_EQ(f.press(c.key, c.focus), c.taken);
        if (c.expect) c.expect(f);
    }
}

void threeItems(PaletteFixture& f) {
    f.addText("first", 30);
    f.addText("second", 20);
    f.addText("third", 10);
    f.show();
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

auto nothing() {
    return [](PaletteFixture& f) { EXPECT_TRUE(f.commands.empty()); };
}

}  // namespace

TEST(PaletteModelKeysTest, UpdateRequiredModeOffersOnlyTheUpdate) {
    auto blocked = [](PaletteFixture& f) {
        threeItems(f);
        f.model().setOverlay(PaletteOverlay::settings);
        f.updates.blocked = true;
    };
    runCases("blocked", blocked,
             {
                 {"a", true,
                  [](PaletteFixture& f) {
                      EXPECT_EQ(f.model().search().query(), "");
                      EXPECT_TRUE(f.commands.empty());
                  }},
                 {"down", true,
                  [](PaletteFixture& f) { EXPECT_EQ(f.model().search().selectedID(), f.rowIDs()[0]); }},
                 {"return", true, [](PaletteFixture& f) { EXPECT_EQ(f.updates.checks, 1); }},
                 {"escape", true,
                  [](PaletteFixture& f) {
                      EXPECT_EQ(f.commandNames(), QStringList({"hide"}));
                      EXPECT_EQ(f.model().overlay(), PaletteOverlay::settings);
                  }},
                 {"ctrl+w", true, sent({"hide"})},
                 {"ctrl+q", true, sent({"quit"})},
             });
}

TEST(PaletteModelKeysTest, ConfirmCard) {
    auto confirming = [](PaletteFixture& f) {
        threeItems(f);
        f.model().historyEdits().confirmDeleteSelected();
    };
    runCases("confirm", confirming,
             {
                 {"return", true,
                  [](PaletteFixture& f) {
                      EXPECT_FALSE(f.model().overlay());
                      EXPECT_EQ(f.model().search().rows().size(), 2);
                      EXPECT_EQ(f.model().searchFocusToken(), 2);
                  }},
                 {"escape", true,
                  [](PaletteFixture& f) {
                      EXPECT_FALSE(f.model().overlay());
                      EXPECT_EQ(f.model().search().rows().size(), 3);
                      EXPECT_EQ(f.model().searchFocusToken(), 2);
                  }},
                 {"a", true, overlayIs(PaletteOverlay::confirm)},
                 {"ctrl+w", true, nothing()},
             });
}

TEST(PaletteModelKeysTest, RenameCards) {
    auto renaming = [](PaletteFixture& f) {
        threeItems(f);
        f.model().historyEdits().beginRenameItem(*f.model().search().selectedItem());
        f.model().historyEdits().renameDraft().setText("Named");
    };
    runCases("rename", renaming,
             {
                 {"a", false, overlayIs(PaletteOverlay::renameItem)},
                 {"return", true,
                  [](PaletteFixture& f) {
                      EXPECT_FALSE(f.model().overlay());
                      EXPECT_EQ(f.model().search().selectedItem()->originalFileName, "Named");
                  }},
                 {"escape", true,
                  [](PaletteFixture& f) {
                      EXPECT_FALSE(f.model().overlay());
                      EXPECT_FALSE(f.model().search().selectedItem()->originalFileName);
                  }},
             });
}

TEST(PaletteModelKeysTest, SettingsOnboardingAndVideo) {
    runCases("settings", [](PaletteFixture& f) { f.model().openSettings(); },
             {
                 {"escape", true, overlayIs(std::nullopt)},
                 {"ctrl+,", true, overlayIs(std::nullopt)},
                 {"ctrl+w", true, sent({"hide"})},
                 {"a", false, overlayIs(PaletteOverlay::settings)},
             });
    auto touring = [](PaletteFixture& f) {
        f.model().showOnboarding();
        f.model().onboarding().setStep(3);
    };
    auto step = [](int expected) {
        return [expected](PaletteFixture& f) { EXPECT_EQ(f.model().onboarding().step(), expected); };
    };
    runCases("onboarding", touring,
             {
                 {"return", true, step(4)},
                 {"right", true, step(4)},
                 {"left", true, step(2)},
                 {"a", true, step(3)},
                 {"escape", true,
                  [](PaletteFixture& f) {
                      EXPECT_FALSE(f.model().overlay());
                      EXPECT_TRUE(f.prefs.get(pref::hasSeenWelcome));
                  }},
             });
    runCases("first step", [](PaletteFixture& f) { f.model().showOnboarding(); }, {{"left", true, step(0)}});
    runCases("video from the tour",
             [](PaletteFixture& f) {
                 f.model().showOnboarding();
                 f.model().onboarding().setStep(5);
                 f.model().showVideo();
             },
             {
                 {"escape", true,
                  [](PaletteFixture& f) {
                      EXPECT_EQ(f.model().overlay(), PaletteOverlay::onboarding);
                      EXPECT_EQ(f.model().onboarding().step(), 5);
                  }},
                 {" ", false, overlayIs(PaletteOverlay::video)},
             });
    runCases("video from the guide", [](PaletteFixture& f) { f.model().showVideo(); },
             {{"escape", true, overlayIs(std::nullopt)}});
}

TEST(PaletteModelKeysTest, ActionsPanel) {
    auto acting = [](PaletteFixture& f) {
        threeItems(f);
        f.model().actionsCard().open();
        f.model().actionsCard().filter().setIndex(2);  // "Pin"
    };
    runCases(
        "actions", acting,
        {
            {"return", true,
             [](PaletteFixture& f) {
                 EXPECT_FALSE(f.model().overlay());
                 EXPECT_EQ(f.model().status().toast(), QString("Pinned to Saved"));
             }},
            {"down", true, [](PaletteFixture& f) { EXPECT_EQ(f.model().actionsCard().filter().index(), 3); }},
            {"up", true, [](PaletteFixture& f) { EXPECT_EQ(f.model().actionsCard().filter().index(), 1); }},
            {"escape", true, overlayIs(std::nullopt)},
            {"ctrl+k", true, overlayIs(std::nullopt)},
            {"left", true, overlayIs(std::nullopt)},
            {"a", false, overlayIs(PaletteOverlay::actions)},
            {"ctrl+p", true,
             [](PaletteFixture& f) { EXPECT_EQ(f.model().status().toast(), QString("Pinned to Saved")); }},
        });
    runCases(
        "actions with a filter",
        [&](PaletteFixture& f) {
            acting(f);
            f.model().actionsCard().filter().setQuery("zzz");
        },
        {
            {"left", false, overlayIs(PaletteOverlay::actions)},
            {"down", true, [](PaletteFixture& f) { EXPECT_EQ(f.model().actionsCard().filter().index(), 0); }},
            {"return", true, overlayIs(PaletteOverlay::actions)},
        });
}

TEST(PaletteModelKeysTest, SavePickerAndSavedForm) {
    auto picking = [](PaletteFixture& f) {
        threeItems(f);
        f.addFolder("Work");
        f.settle();
        f.model().savePicker().openForSelection();
    };
    runCases(
        "picker", picking,
        {
            {"down", true, [](PaletteFixture& f) { EXPECT_EQ(f.model().savePicker().filter().index(), 1); }},
            {"up", true, [](PaletteFixture& f) { EXPECT_EQ(f.model().savePicker().filter().index(), 0); }},
            {"escape", true, overlayIs(std::nullopt)},
            {"a", false, overlayIs(PaletteOverlay::folderPicker)},
            {"return", true,
             [](PaletteFixture& f) {
                 EXPECT_FALSE(f.model().overlay());
                 EXPECT_EQ(f.model().status().toast(), QString("Saved to Snippets"));
             }},
        });
    auto editing = [](PaletteFixture& f) {
        f.model().savedItems().startNew();
        SavedDraft draft = *f.model().savedItems().card().draft();
        draft.value = "ann@example.org";
        f.model().savedItems().card().setDraft(draft);
    };
    runCases("form", editing,
             {
                 {"return", false, overlayIs(PaletteOverlay::editSaved)},
                 {"ctrl+return", true,
                  [](PaletteFixture& f) {
                      EXPECT_FALSE(f.model().overlay());
                      EXPECT_EQ(f.model().status().toast(), QString("Saved to Emails"));
                  }},
                 {"escape", true,
                  [](PaletteFixture& f) {
                      EXPECT_FALSE(f.model().overlay());
                      EXPECT_FALSE(f.model().savedItems().card().draft());
                      EXPECT_EQ(f.model().searchFocusToken(), 1);
                  }},
                 {"a", false, overlayIs(PaletteOverlay::editSaved)},
             });
}

TEST(PaletteModelKeysTest, TransformPanel) {
    auto transformed = [](bool editing) {
        return [editing](PaletteFixture& f) {
            f.addText("Ann Lee <ann@example.org>\nBo Chen <bo@example.org>");
            f.show();
            f.model().transformPanel().run(marrowdeck::LocalAction::contactsToCSV,
                                           *f.model().search().selectedItem());
            ASSERT_TRUE(f.model().transformPanel().card().state()->output);
            if (editing) {
                TransformState state = *f.model().transformPanel().card().state();
                state.isEditing = true;
                f.model().transformPanel().card().setState(state);
            }
        };
    };
    auto textSent = [](const char* name, bool alternate) {
        return [name, alternate](PaletteFixture& f) {
            ASSERT_EQ(f.commandNames(), QStringList({name}));
            const auto& output = *f.model().transformPanel().card().state()->output;
            const QString expected = alternate ? QString::fromStdString(*output.alternateText)
                                               : f.model().transformPanel().card().state()->editedText;
            const QString text = std::holds_alternative<command::PasteText>(f.commands[0])
                                     ? std::get<command::PasteText>(f.commands[0]).text
                                     : std::get<command::CopyText>(f.commands[0]).text;
            EXPECT_EQ(text, expected);
        };
    };
    runCases(
        "transform", transformed(false),
        {
            {"return", true, textSent("pasteText", false)},
            {"ctrl+t", true, textSent("copyText", true)},
            {"ctrl+shift+t", true, textSent("copyText", true)},
            {"ctrl+shift+c", true, textSent("copyText", false)},
            {"ctrl+c", false, nothing()},
            {"ctrl+e", true,
             [](PaletteFixture& f) { EXPECT_TRUE(f.model().transformPanel().card().state()->isEditing); }},
            {"ctrl+shift+s", true,
             [](PaletteFixture& f) {
                 ASSERT_EQ(f.commandNames(), QStringList({"exportCSV"}));
                 EXPECT_EQ(std::get<command::ExportCSV>(f.commands[0]).suggestedName, "contacts.csv");
             }},
            {"escape", true,
             [](PaletteFixture& f) {
                 EXPECT_FALSE(f.model().overlay());
                 EXPECT_FALSE(f.model().transformPanel().card().state());
             }},
        });
    runCases("transform being edited", transformed(true),
             {
                 {"return", false, nothing()},
                 {"ctrl+return", true, textSent("pasteText", false)},
                 {"escape", true,
                  [](PaletteFixture& f) {
                      EXPECT_EQ(f.model().overlay(), PaletteOverlay::transform);
                      EXPECT_FALSE(f.model().transformPanel().card().state()->isEditing);
                  }},
             });
    runCases("failed transform",
             [](PaletteFixture& f) {
                 f.addText("not json");
                 f.show();
                 f.model().transformPanel().run(marrowdeck::LocalAction::formatJSON,
                                                *f.model().search().selectedItem());
             },
             {{"return", true, nothing()}, {"ctrl+shift+s", true, nothing()}});
}

TEST(PaletteModelKeysTest, PreviewAndRecap) {
    auto previewing = [](PaletteFixture& f) {
        threeItems(f);
        f.model().setOverlay(PaletteOverlay::preview);
    };
    runCases("preview", previewing,
             {
                 {"space", true, overlayIs(std::nullopt)},
                 {"escape", true, overlayIs(std::nullopt)},
                 {"ctrl+y", true, overlayIs(std::nullopt)},
                 {"return", true,
                  [](PaletteFixture& f) {
                      EXPECT_FALSE(f.model().overlay());
                      EXPECT_EQ(f.commandNames(), QStringList({"paste"}));
                      EXPECT_EQ(f.model().searchFocusToken(), 1);
                  }},
                 {"down", true,
                  [](PaletteFixture& f) {
                      EXPECT_EQ(f.model().overlay(), PaletteOverlay::preview);
                      EXPECT_EQ(f.model().search().selectedID(), f.rowIDs()[1]);
                  }},
                 {"a", true, overlayIs(PaletteOverlay::preview)},
             });
    runCases("recap", [](PaletteFixture& f) { f.model().recapState().open(); },
             {
                 {"return", true, overlayIs(std::nullopt)},
                 {"escape", true, overlayIs(std::nullopt)},
                 {"ctrl+w", true, sent({"hide"})},
                 {"a", true, overlayIs(PaletteOverlay::recap)},
             });
}

TEST(PaletteModelKeysTest, InlineTextEditor) {
    auto typing = [](PaletteFixture& f) {
        threeItems(f);
        f.model().textEditDraft().schedule(QString::fromStdString(f.model().search().selectedItem()->id),
                                           "edited");
    };
    auto saved = [](PaletteFixture& f) { EXPECT_EQ(f.model().search().selectedItem()->text, "edited"); };
    const KeyFocus editor = KeyFocus::textEditor;
    runCases("editor", typing,
             {
                 {"escape", true,
                  [&](PaletteFixture& f) {
                      saved(f);
                      EXPECT_EQ(f.model().searchFocusToken(), 2);
                  },
                  editor},
                 {"ctrl+s", true,
                  [&](PaletteFixture& f) {
                      saved(f);
                      EXPECT_EQ(f.model().status().toast(), QString("Saved"));
                  },
                  editor},
                 {"ctrl+w", true,
                  [&](PaletteFixture& f) {
                      saved(f);
                      EXPECT_EQ(f.commandNames(), QStringList({"hide"}));
                  },
                  editor},
                 {"return", false, nothing(), editor},
                 {"ctrl+c", false, nothing(), editor},
             });
}

TEST(PaletteModelKeysTest, TypedTimeTakesReturnAndCopy) {
    auto converting = [](bool accounts) {
        return [accounts](PaletteFixture& f) {
            threeItems(f);
            if (accounts) f.calendar.setAccounts({"ann@example.org"});
            f.prefs.set(pref::converterZones, QStringList{"America/New_York", "Asia/Tokyo"});
            f.model().search().setQuery("3pm EST");
            ASSERT_TRUE(f.model().search().timeConversion());
        };
    };
    auto summary = [](const char* name) {
        return [name](PaletteFixture& f) {
            ASSERT_EQ(f.commandNames(), QStringList({name}));
            const QString text = std::holds_alternative<command::PasteText>(f.commands[0])
                                     ? std::get<command::PasteText>(f.commands[0]).text
                                     : std::get<command::CopyText>(f.commands[0]).text;
            // The converter's summary line, the typed zone first.
            EXPECT_EQ(text, timeConversionSummary(f.prefs.get(pref::converterZones),
                                                  *f.model().search().timeConversion()));
            EXPECT_TRUE(text.endsWith(" JST")) << text.toStdString();
        };
    };
    auto week = [](int expected) {
        return [expected](PaletteFixture& f) { EXPECT_EQ(f.calendar.weekOffset(), expected); };
    };
    runCases("time with accounts", converting(true),
             {
                 {"return", true, summary("pasteText")},
                 {"ctrl+return", true, summary("copyText")},
                 {"ctrl+c", true, summary("copyText")},
                 {"ctrl+left", true, week(-1)},
                 {"ctrl+right", true, week(1)},
                 {"ctrl+t", true, week(0)},
             });
    // Without accounts the week keys go on to the list, where the caret moves.
    runCases("time without accounts", converting(false), {{"ctrl+left", false, week(0)}});
}

TEST(PaletteModelKeysTest, List) {
    auto rowsAre = [](int selected) {
        return [selected](PaletteFixture& f) {
            EXPECT_EQ(f.model().search().selectedID(), f.rowIDs()[selected]);
        };
    };
    auto scopeIs = [](PaletteScope scope) {
        return [scope](PaletteFixture& f) { EXPECT_EQ(f.model().search().scope(), scope); };
    };
    runCases("list", threeItems,
             {
                 {"return", true, sent({"paste"})},
                 {"ctrl+return", true, sent({"copy"})},
                 {"tab", true, scopeIs(PaletteScope::screenshots)},
                 {"shift+tab", true, scopeIs(PaletteScope::calendar)},
                 {"space", true, overlayIs(PaletteOverlay::preview)},
                 {"escape", true, sent({"hide"})},
                 {"left", true, scopeIs(PaletteScope::calendar)},
                 {"shift+left", true, scopeIs(PaletteScope::calendar)},
                 {"right", true, scopeIs(PaletteScope::screenshots)},
                 {"down", true, rowsAre(1)},
                 {"up", true, rowsAre(0)},
                 {"ctrl+down", true, rowsAre(2)},
                 {"ctrl+up", true, rowsAre(0)},
                 {"a", false, nothing()},
             });
    auto typed = [](PaletteFixture& f) {
        threeItems(f);
        f.model().search().setQuery("i");
    };
    runCases("list with text typed", typed,
             {
                 {"escape", true, [](PaletteFixture& f) { EXPECT_EQ(f.model().search().query(), ""); }},
                 {"left", false, scopeIs(PaletteScope::all)},
                 {"right", false, scopeIs(PaletteScope::all)},
                 {"space", false, overlayIs(std::nullopt)},
             });
    auto inFolder = [](PaletteFixture& f) {
        const auto folder = f.addFolder("Work");
        f.history().setFolder(f.addText("filed").id, folder.id);
        f.show();
        f.model().search().setScope(PaletteScope::folders);
        f.model().search().showFolder(folder);
    };
    runCases("open folder", inFolder,
             {
                 {"escape", true,
                  [](PaletteFixture& f) {
                      EXPECT_FALSE(f.model().search().openFolder());
                      EXPECT_TRUE(f.commands.empty());
                  }},
                 {"left", true, [](PaletteFixture& f) { EXPECT_FALSE(f.model().search().openFolder()); }},
                 {"right", true, [](PaletteFixture& f) { EXPECT_TRUE(f.model().search().openFolder()); }},
             });
    // A long list is read a page at a time: a key that moves past the rows
    // listed reads on, and Ctrl+Down reads through to the last row kept.
    auto longList = [](PaletteFixture& f) {
        for (int i = 0; i < 305; ++i) f.addText("item " + std::to_string(i), 305 - i);
        f.show();
        f.model().search().select(f.rowIDs()[SearchSession::pageRows - 2]);
    };
    runCases("long list", longList,
             {
                 {"down", true,
                  [](PaletteFixture& f) {
                      EXPECT_EQ(f.model().search().selectedIndex(), SearchSession::pageRows - 1);
                      EXPECT_GT(f.model().search().rows().size(), SearchSession::pageRows);
                  }},
                 {"ctrl+down", true,
                  [](PaletteFixture& f) {
                      ASSERT_EQ(f.model().search().rows().size(), SearchSession::rowLimit);
                      EXPECT_EQ(f.model().search().selectedItem()->text, "item 5");
                      EXPECT_FALSE(f.model().search().hasMoreRows());
                  }},
             });
    runCases("empty list", [](PaletteFixture& f) { f.show(); },
             {{"ctrl+down", true, [](PaletteFixture& f) { EXPECT_FALSE(f.model().search().selectedID()); }},
              {"space", false, overlayIs(std::nullopt)}});
}

TEST(PaletteModelKeysTest, AKeyFromQtReadsAsThePaletteDoes) {
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        QString text;
        PaletteKey expected;
        QString chars;
        bool command, shift;
    } cases[] = {
        {Qt::Key_K, Qt::ControlModifier, "\x0b", PaletteKey::other, "k", true, false},
        {Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier, "\x13", PaletteKey::other, "s", true, true},
        {Qt::Key_Comma, Qt::ControlModifier, ",", PaletteKey::other, ",", true, false},
        {Qt::Key_Enter, Qt::KeypadModifier, "\r", PaletteKey::returnKey, "", false, false},
        {Qt::Key_Backtab, Qt::ShiftModifier, "", PaletteKey::tab, "", false, true},
        {Qt::Key_Backspace, Qt::ControlModifier, "", PaletteKey::deleteKey, "", true, false},
        {Qt::Key_Space, Qt::NoModifier, " ", PaletteKey::space, " ", false, false},
        {Qt::Key_3, Qt::ControlModifier, "3", PaletteKey::other, "3", true, false},
        {Qt::Key_Z, Qt::MetaModifier, "z", PaletteKey::other, "z", false, false},
        {Qt::Key_Eacute, Qt::NoModifier, "É", PaletteKey::other, "é", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        const PaletteKeyEvent event = PaletteKeyEvent::fromQt(c.key, c.modifiers, c.text, true);
        EXPECT_EQ(event.key, c.expected);
        EXPECT_EQ(event.chars, c.chars);
        EXPECT_EQ(event.command, c.command);
        EXPECT_EQ(event.shift, c.shift);
        EXPECT_TRUE(event.isRepeat);
    }
}
