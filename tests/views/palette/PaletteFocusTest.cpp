#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

#include "support/qt/PaletteFixture.h"
#include "views/header/PaletteHeader.h"
#include "views/panel/NoticeBanners.h"
#include "views/panel/PaletteColumn.h"
#include "views/panel/PaletteView.h"

namespace stashwell {
namespace {

using palettetest::PaletteFixture;

void settle() {
    for (int pass = 0; pass < 4; ++pass) QCoreApplication::processEvents();
}

QPushButton* button(QWidget& parent, const QString& text) {
    for (QPushButton* candidate : parent.findChildren<QPushButton*>())
        if (candidate->text() == text && candidate->isVisible()) return candidate;
    return nullptr;
}

// A click as a person makes it: the button takes the focus, then acts.
void press(QPushButton* pushed) {
    ASSERT_TRUE(pushed);
    pushed->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(pushed->hasFocus());
    pushed->click();
}

// The palette on screen and in front, over a history whose selected text
// the detail pane shows in its editor, with the screenshot set-up offer.
struct Palette {
    explicit Palette(int bannerFade) {
        f.addText("QUICKPASTE");
        f.model().search().reload(true);
        f.model().status().setAccessibilityTrusted(true);
        window.resize(760, 480);
        view = new PaletteView(f.model(), f.viewServices(), &window);
        view->setCardFadeMilliseconds(0);
        view->findChild<NoticeBanners*>()->setFadeMilliseconds(bannerFade);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        settle();
    }
    QLineEdit* search() const { return view->column()->header()->searchField(); }
    QTextEdit* editor() const {
        for (QTextEdit* edit : view->findChildren<QTextEdit*>())
            if (!edit->isReadOnly() && edit->isVisible()) return edit;
        return nullptr;
    }
    // The shell's answer to "Set Up": import and clean-up on, the thumbnail off.
    void screenshotsSetUp() {
        f.prefs.set(pref::screenshotImportEnabled, true);
        f.prefs.set(pref::trashScreenshotsAfterImport, true);
        f.model().status().setScreenshotThumbnailOn(false);
    }

    PaletteFixture f;
    QWidget window;
    PaletteView* view;
};

// Whatever closes (a banner through its own button, a card, a full screen),
// the keys a person types next go to the search field: never into the
// selected item's editor, nor to a button left behind.
TEST(PaletteFocusTest, TheKeysGoBackToTheSearchFieldWhenSomethingCloses) {
    struct Case {
        const char* name;
        std::function<void(Palette&)> arrange;
        std::function<void(Palette&)> close;
    };
    const Case cases[] = {
        {"screenshot banner: Set Up", [](Palette&) {},
         [](Palette& p) {
             press(button(*p.view, "Set Up"));
             p.screenshotsSetUp();
         }},
        {"screenshot banner: Not Now", [](Palette&) {},
         [](Palette& p) { press(button(*p.view, "Not Now")); }},
        {"accessibility banner: Show How",
         [](Palette& p) { p.f.model().status().setAccessibilityTrusted(false); },
         [](Palette& p) {
             press(button(*p.view, "Show How"));
             p.f.model().status().setAccessibilityTrusted(true);
         }},
        {"a banner button greyed out while it works", [](Palette&) {},
         [](Palette& p) {
             QPushButton* setUp = button(*p.view, "Set Up");
             press(setUp);
             setUp->setEnabled(false);
         }},
        {"confirm card: Cancel",
         [](Palette& p) {
             p.f.model().setOverlay(
                 PaletteOverlay::confirmation(ConfirmRequest("Delete?", "", "Delete", [] {})));
         },
         [](Palette& p) { press(button(*p.view, "Cancel")); }},
        {"confirm card: Delete",
         [](Palette& p) {
             p.f.model().setOverlay(
                 PaletteOverlay::confirmation(ConfirmRequest("Delete?", "", "Delete", [] {})));
         },
         [](Palette& p) { press(button(*p.view, "Delete")); }},
        {"actions card: closed by the model", [](Palette& p) { p.f.model().actionsCard().open(); },
         [](Palette& p) { p.f.model().setOverlay(std::nullopt); }},
        {"onboarding: Skip", [](Palette& p) { p.f.model().showOnboarding(); },
         [](Palette& p) { press(button(*p.view, "Skip")); }},
        {"settings: closed", [](Palette& p) { p.f.model().openSettings(); },
         [](Palette& p) {
             p.view->surfaceWidget()->setFocus();
             p.f.model().setOverlay(std::nullopt);
         }},
    };
    for (const int fade : {0, 250}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (fade ? ", fading" : ", at once"));
            Palette p(fade);
            c.arrange(p);
            settle();
            c.close(p);
            settle();
            ASSERT_TRUE(p.editor());
            EXPECT_FALSE(p.editor()->hasFocus());
            EXPECT_EQ(QApplication::focusWidget(), p.search())
                << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className()
                                                : "nothing");
        }
    }
}

// The item's editor takes the keys only once the person clicked into it.
TEST(PaletteFocusTest, TheEditorTakesTheFocusOnlyFromAClick) {
    Palette p(0);
    QTextEdit* editor = p.editor();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->focusPolicy(), Qt::ClickFocus);
    // Tab never walks into it.
    for (int step = 0; step < 30; ++step) {
        QWidget* focused = QApplication::focusWidget();
        QTest::keyClick(focused ? focused : &p.window, Qt::Key_Tab);
        EXPECT_FALSE(editor->hasFocus()) << step;
    }
    QTest::mouseClick(editor->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_TRUE(editor->hasFocus());
}

// Changing the scope while the focus was in the content (the list, a row)
// gives the keys to the search field, not to the new page's first button.
TEST(PaletteFocusTest, AnotherScopeGivesTheKeysToTheSearchField) {
    Palette p(0);
    p.f.grantReminders();
    QWidget* content = p.view->column()->findChild<QWidget*>("detailPane");
    ASSERT_TRUE(content);
    content->setFocusPolicy(Qt::StrongFocus);
    content->setFocus();
    p.f.model().search().setScope(PaletteScope::reminders);
    settle();
    EXPECT_EQ(QApplication::focusWidget(), p.search());
}

// Once the reminders are connected, what the person types is a new
// reminder: the entry line (the search field) has the keys.
TEST(PaletteFocusTest, ConnectingTheRemindersGivesTheEntryLineTheKeys) {
    Palette p(0);
    p.f.model().search().setScope(PaletteScope::reminders);
    settle();
    p.f.remindersStore.storedLists = {{QStringLiteral("inbox"), QStringLiteral("Inbox"), std::nullopt}};
    press(button(*p.view, "Connect Reminders"));
    p.f.remindersStore.answerAccess(true);
    p.f.settle();
    settle();
    ASSERT_EQ(p.f.reminders.access(), RemindersService::Access::granted);
    EXPECT_EQ(QApplication::focusWidget(), p.search());
}

}  // namespace
}  // namespace stashwell
