// A key is written once, in the shortcut table: change one entry and the
// palette shows the new key wherever it shows that shortcut, takes it where
// it took the old one, and neither shows nor takes the old key anywhere.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QLabel>

#include <gtest/gtest.h>

#include "palette/PaletteShortcuts.h"
#include "support/qt/PaletteFixture.h"
#include "views/cards/ActionListModel.h"
#include "views/kit/KeyHint.h"
#include "views/panel/PaletteView.h"

namespace stashwell {
namespace {

using palettetest::PaletteFixture;

// Every text of the visible widgets a key may be written in: labels,
// buttons, tooltips and key hints, and the key caps the actions panel paints.
QStringList shownTexts(const QWidget& root) {
    QStringList texts;
    for (const QWidget* widget : root.findChildren<QWidget*>()) {
        if (!widget->isVisible()) continue;
        texts << widget->toolTip();
        if (const auto* label = qobject_cast<const QLabel*>(widget)) texts << label->text();
        if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) texts << button->text();
        if (const auto* hint = qobject_cast<const KeyHint*>(widget)) texts << hint->text();
        if (const auto* list = qobject_cast<const QAbstractItemView*>(widget)) {
            const auto* actions = dynamic_cast<const ActionListModel*>(list->model());
            for (int row = 0; actions && row < actions->rowCount(); ++row)
                texts << keyHintText(actions->index(row).data(ActionListModel::shortcutRole).toStringList());
        }
    }
    texts.removeAll(QString());
    return texts;
}

struct Case {
    const char* name;
    // The shortcut's new first key, and both keys as shown and as pressed.
    PaletteShortcutKey changed;
    QString oldText;
    QString newText;
    QString oldKey;
    QString newKey;
    // Where the palette shows the shortcut.
    std::function<void(PaletteFixture&)> arrange;
    // What its key does there.
    std::function<bool(PaletteFixture&)> done;
    // Its key also closes what it opened.
    bool closes;
};

const Case cases[] = {
    {"actions",
     {PaletteShortcut::actions, PaletteKey::other, u'j', true, false},
     "Ctrl+K",
     "Ctrl+J",
     "ctrl+k",
     "ctrl+j",
     [](PaletteFixture& f) {
         // The footer's hint and the folder's detail both name the key.
         const auto folder = f.addFolder("Receipts");
         f.history().setFolder(f.addText("receipt").id, folder.id);
         f.show();
         f.model().search().setScope(PaletteScope::folders);
     },
     [](PaletteFixture& f) { return f.model().overlay() == PaletteOverlay::actions; },
     true},
    {"settings",
     {PaletteShortcut::settings, PaletteKey::other, u';', true, false},
     "Ctrl+,",
     "Ctrl+;",
     "ctrl+,",
     "ctrl+;",
     [](PaletteFixture& f) {
         f.addText("one");
         f.show();
     },
     [](PaletteFixture& f) { return f.model().overlay() == PaletteOverlay::settings; },
     true},
    {"preview",
     {PaletteShortcut::preview, PaletteKey::other, u'l', true, false},
     "Ctrl+Y",
     "Ctrl+L",
     "ctrl+y",
     "ctrl+l",
     [](PaletteFixture& f) {
         // The actions panel lists it with its key.
         f.addText("one");
         f.show();
         f.model().actionsCard().open();
     },
     [](PaletteFixture& f) { return f.model().overlay() == PaletteOverlay::preview; },
     true},
    {"new saved item",
     {PaletteShortcut::newSaved, PaletteKey::other, u'm', true, false},
     "Ctrl+N",
     "Ctrl+M",
     "ctrl+n",
     "ctrl+m",
     [](PaletteFixture& f) {
         // The empty scope's hint, the footer and the header's button.
         f.show();
         f.model().search().setScope(PaletteScope::saved);
     },
     [](PaletteFixture& f) { return f.model().overlay() == PaletteOverlay::editSaved; },
     false},
    {"mark up",
     {PaletteShortcut::markUp, PaletteKey::other, u'g', true, false},
     "Ctrl+D",
     "Ctrl+G",
     "ctrl+d",
     "ctrl+g",
     [](PaletteFixture& f) {
         // The image's detail names it on its button.
         f.addImage("shot");
         f.show();
     },
     [](PaletteFixture& f) { return f.model().overlay() == PaletteOverlay::markup; },
     false},
};

TEST(PaletteShortcutsShownTest, AChangedKeyIsShownAndTakenEverywhereAndTheOldOneNowhere) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ShortcutKeyChange change(c.changed);
        EXPECT_EQ(keyText(c.changed.shortcut), c.newText);

        PaletteFixture shown;
        c.arrange(shown);
        PaletteView view(shown.model(), shown.viewServices());
        view.setCardFadeMilliseconds(0);
        view.resize(760, 480);
        view.show();
        shown.settle();
        const QStringList texts = shownTexts(view);
        EXPECT_TRUE(texts.filter(c.newText).size() > 0) << texts.join(" | ").toStdString();
        EXPECT_EQ(texts.filter(c.oldText), QStringList());

        PaletteFixture taken;
        c.arrange(taken);
        taken.press(c.oldKey);
        EXPECT_FALSE(c.done(taken)) << "the old key";
        taken.press(c.newKey);
        taken.settle();
        EXPECT_TRUE(c.done(taken)) << "the new key";
        if (!c.closes) continue;
        taken.press(c.oldKey);
        EXPECT_TRUE(c.done(taken)) << "the old key closes nothing";
        taken.press(c.newKey);
        EXPECT_FALSE(c.done(taken)) << "the new key closes";
    }
}

}  // namespace
}  // namespace stashwell
