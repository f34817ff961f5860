/*
 * Drives a real PanelController through showing, hiding, placing, recolouring and key handling,
 * over a fake workspace, a fake clock and stored preferences. Every test builds a PanelFixture,
 * calls the controller or sends Qt events to its widgets, and reads the outcome from the panel,
 * the model, the log or the stored defaults. Where the desktop composites, hiding is a fade timed
 * by the fake clock, so it finishes only when a test advances that clock. Tests that need a field
 * to type in install a content maker before the panel is first shown.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <optional>

#include "foundation/PreferenceKeys.h"
#include "foundation/Preferences.h"
#include "palette/PaletteModel.h"
#include "palette/PanelPlacement.h"
#include "platform/ModalState.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeUserDefaults.h"
#include "platform/fake/FakeWorkspace.h"
#include "support/qt/PaletteFixture.h"
#include "views/kit/ConcealedLineEdit.h"
#include "views/panel/PanelController.h"

using namespace stashwell;

namespace {

// The order of the members matters. The references to the preferences, the clock and the model
// reach into the palette fixture, so that one comes first, and the controller comes last because
// it is built from all the others. Destruction runs the other way, so the controller goes while
// everything it refers to still lives.
struct PanelFixture {
    palettetest::PaletteFixture palette;
    Preferences& prefs = palette.prefs;
    FakeClock& clock = palette.clock;
    FakeWorkspace workspace;
    ModalState modal;
    PaletteModel& model = palette.model();
    PanelController panel{model, prefs, workspace, modal, clock};

    // Sends the deactivation straight to the panel's widget, so the result doesn't hang on a
    // window manager moving the focus. The event is delivered before the call returns, and a hide
    // it causes has begun by then.
    void deactivate() {
        QEvent event(QEvent::WindowDeactivate);
        QCoreApplication::sendEvent(panel.panel(), &event);
    }
};

}  // namespace

// A fading panel already counts as not visible: isVisible() turns false when the hide begins,
// while the completion waits for the fade's end.
TEST(PanelControllerTest, ShowRemembersTheFrontApplicationAndHideFadesOut) {
    PanelFixture f;
    f.workspace.front = RunningApplication{5, "org.gnome.TextEditor", "Text Editor", "x", 1};
    f.panel.show();
    EXPECT_TRUE(f.panel.isVisible());
    EXPECT_EQ(f.panel.previousApp()->processId, 5);
    bool done = false;
    f.panel.hide("test", [&] { done = true; });
    EXPECT_TRUE(f.panel.isHiding());
    EXPECT_FALSE(f.panel.isVisible());
    // The fade fits in 0.1 s of fake time; without this step the completion would stay pending.
    f.clock.advance(0.1);
    EXPECT_TRUE(done);
    bool atOnce = false;
    f.panel.hide("again", [&] { atOnce = true; });  // not visible: the completion runs at once
    EXPECT_TRUE(atOnce);
}

TEST(PanelControllerTest, LosingFocusHidesUnlessOurDialogTookIt) {
    PanelFixture f;
    f.panel.show();
    {
        // Our dialog counts as open until the closing brace. The same deactivation sent inside the
        // block and again after it gives the two outcomes, so only the running dialog makes the
        // difference.
        ModalState::Run dialog(f.modal);
        f.deactivate();
        EXPECT_TRUE(f.panel.isVisible());
    }
    f.deactivate();
    f.clock.advance(0.1);
    EXPECT_FALSE(f.panel.isVisible());
}

namespace {

// The panel owns the page through Qt's parent link, and the page owns its field, so nothing here
// is deleted by hand. The object name is what the tests search for.
QWidget* pageMaker(QWidget* panel) {
    auto* page = new QWidget(panel);
    page->setObjectName("page");
    new QLineEdit(page);
    return page;
}

}  // namespace

// Three shows in a row: over process 5, over our own process, and over nothing. The target stays 5
// through the second and is cleared by the third, so an absent front application is not treated
// like our own window.
TEST(PanelControllerTest, ShowingOverOurOwnWindowKeepsTheLastOtherApplication) {
    PanelFixture f;
    f.workspace.front = RunningApplication{5, "org.gnome.TextEditor", "Text Editor", "x", 1};
    f.panel.show();
    f.panel.hide("test");
    f.clock.advance(0.1);
    // Our own window is known by the process id, which is why the real id of the test process is
    // used here.
    f.workspace.front =
        RunningApplication{QCoreApplication::applicationPid(), "stashwell", "Stashwell", "s", 2};
    f.panel.show();
    ASSERT_TRUE(f.panel.previousApp());
    EXPECT_EQ(f.panel.previousApp()->processId, 5);
    EXPECT_EQ(f.model.status().targetAppName(), std::optional<QString>("Text Editor"));
    EXPECT_TRUE(f.model.isPresented());
    f.panel.hide("test");
    f.clock.advance(0.1);
    // The model counts as presented until the fade has ended, so this is read after the clock has
    // moved.
    EXPECT_FALSE(f.model.isPresented());
    f.workspace.front = std::nullopt;  // nothing in front: no target
    f.panel.show();
    EXPECT_FALSE(f.panel.previousApp());
    // Exactly one such line: the two earlier shows had a target, the second one by keeping the
    // first's.
    EXPECT_EQ(f.palette.log.lines().filter("target=none").size(), 1);
}

// Whoever asked for a hide may be waiting for its completion, so a show that overtakes the fade
// must not swallow it. It only stops the panel from going away.
TEST(PanelControllerTest, AShowDuringTheFadeWinsButTheCompletionStillRuns) {
    PanelFixture f;
    f.panel.show();
    bool first = false, second = false;
    f.panel.hide("one", [&] { first = true; });
    f.panel.hide("two", [&] { second = true; });  // already hiding: at once
    EXPECT_TRUE(second);
    EXPECT_FALSE(first);
    // The clock hasn't moved since the first hide, so that fade is still under way. The advance
    // after this show goes past the moment when it would have taken the panel down.
    f.panel.show();
    f.clock.advance(0.1);
    EXPECT_TRUE(first);
    EXPECT_TRUE(f.panel.isVisible());
    EXPECT_TRUE(f.model.isPresented());
}

// Without compositing there is no fade to wait for, so the completion runs inside hide() and the
// clock is never advanced.
TEST(PanelControllerTest, WithoutACompositorThePanelIsSolidAndHidesAtOnce) {
    PanelFixture f;
    f.workspace.compositing = false;
    f.panel.show();
    QWidget* panel = f.panel.panel();
    EXPECT_FALSE(panel->testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_FALSE(panel->mask().isEmpty());  // the corners cut by the shape
    EXPECT_EQ(panel->size(), QSize(760, 480));
    EXPECT_TRUE(panel->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(panel->windowFlags() & Qt::FramelessWindowHint);
    bool done = false;
    f.panel.hide("test", [&] { done = true; });
    EXPECT_TRUE(done);
    EXPECT_FALSE(panel->isVisible());

    // A second fixture with compositing left as the fake workspace has it, to show that the solid
    // panel above came from switching it off.
    PanelFixture g;
    g.panel.show();
    EXPECT_TRUE(g.panel.panel()->testAttribute(Qt::WA_TranslucentBackground));
}

// Here the panel is made again for each appearance, unlike the change in place tested below.
// Lightness runs from 0 to 255, so 128 parts dark from light.
TEST(PanelControllerTest, TheAppearanceSetsThePanelsColours) {
    PanelFixture f;
    f.panel.setContentMaker(pageMaker);
    f.prefs.set(pref::appearance, AppearancePreference::dark);
    f.panel.makePanel();
    QWidget* page = f.panel.panel()->findChild<QWidget*>("page");
    ASSERT_TRUE(page);
    EXPECT_LT(page->palette().color(QPalette::Window).lightness(), 128);  // what the views' theme reads
    f.prefs.set(pref::appearance, AppearancePreference::light);
    f.panel.makePanel();
    // Looked up again, since making the panel anew may have replaced the page found before.
    page = f.panel.panel()->findChild<QWidget*>("page");
    EXPECT_GE(page->palette().color(QPalette::Window).lightness(), 128);
    // The content maker gives its page no geometry; the controller stretches it over the whole
    // panel.
    EXPECT_EQ(page->geometry(), QRect(0, 0, 760, 480));
}

// A change of appearance keeps the panel, what it shows, where it is
// scrolled and where the focus is: only the colours change.
TEST(PanelControllerTest, TheAppearanceChangesInPlace) {
    // Both directions are tried, so colours that never change can't pass.
    for (const auto& [from, to] : {std::pair{AppearancePreference::light, AppearancePreference::dark},
                                   std::pair{AppearancePreference::dark, AppearancePreference::light}}) {
        PanelFixture f;
        f.prefs.set(pref::appearance, from);
        f.panel.setContentMaker([](QWidget* parent) {
            auto* page = new QScrollArea(parent);
            page->setObjectName("page");
            auto* tall = new QWidget;
            // At 3000 pixels high in a panel of 480, the page can scroll by at least 2520, well
            // past the 900 used below. The field at 1000 is then within view, so focusing it calls
            // for no scrolling.
            tall->setFixedSize(700, 3000);
            auto* field = new QLineEdit(tall);
            field->setObjectName("field");
            field->move(10, 1000);
            page->setWidget(tall);
            return page;
        });
        f.panel.show();  // showing starts over, so settings open after it
        f.model.openSettings();
        // Lets the layout settle first: a scroll bar clamps its value to its present range, and
        // 900 would be cut down if the range were not yet set.
        QCoreApplication::processEvents();
        QWidget* panel = f.panel.panel();
        auto* page = panel->findChild<QScrollArea*>("page");
        auto* field = panel->findChild<QLineEdit*>("field");
        ASSERT_TRUE(page && field);
        page->verticalScrollBar()->setValue(900);
        field->setFocus();
        f.prefs.set(pref::appearance, to);
        f.panel.applyAppearance();
        QCoreApplication::processEvents();
        // The same pointer as before: the panel was recoloured, not rebuilt.
        EXPECT_EQ(f.panel.panel(), panel);
        EXPECT_TRUE(f.panel.isVisible());
        EXPECT_EQ(f.model.overlay(), PaletteOverlay::settings);
        EXPECT_EQ(page->verticalScrollBar()->value(), 900);
        EXPECT_EQ(panel->focusWidget(), field);
        // Compares two truths, so one line serves both directions: dark must give a lightness
        // under 128, light must not.
        EXPECT_EQ(page->palette().color(QPalette::Window).lightness() < 128,
                  to == AppearancePreference::dark);  // what the views' theme reads
    }
}

// The controller sees a key before the focused field does. What the model takes never gets to the
// field; what it declines is typed as usual. Two items are added because with a single row Down
// could not move the selection.
TEST(PanelControllerTest, KeysOfThePanelReachTheModelFirst) {
    PanelFixture f;
    f.palette.addText("one");
    f.palette.addText("two", 1);
    f.panel.setContentMaker(pageMaker);
    f.panel.show();
    auto* field = f.panel.panel()->findChild<QLineEdit*>();
    field->setFocus();
    f.model.search().reload(true);
    const auto first = f.model.search().selectedID();
    QTest::keyClick(field, Qt::Key_Down);  // taken by the model: the selection moves
    EXPECT_NE(f.model.search().selectedID(), first);
    QTest::keyClick(field, Qt::Key_A);  // declined: the field types it
    EXPECT_EQ(field->text(), "a");
    QTest::keyClick(field, Qt::Key_Escape);
    // The model asks for the hide through a command that the fixture records. The test then hides
    // the panel itself.
    EXPECT_EQ(f.palette.commandNames().count("hide"), 1);
    f.panel.hide("test");
    f.clock.advance(0.1);
    QTest::keyClick(field, Qt::Key_B);  // a hidden panel's keys are not monitored
    EXPECT_EQ(field->text(), "ab");
    EXPECT_EQ(f.palette.commandNames().count("hide"), 1);

    // A key that hid the panel is let go unseen; a press after the next show
    // may come in an event at the same address, and still reaches the model.
    f.panel.show();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // One event object is sent twice, before and after a hide and a show, so both presses surely
    // share an address. It is sent directly because a key click would add a release. The count
    // going from 2 to 3 shows that the second press was not taken for the first one seen again.
    QCoreApplication::sendEvent(field, &escape);
    EXPECT_EQ(f.palette.commandNames().count("hide"), 2);
    f.panel.hide("test");
    f.clock.advance(0.1);
    f.panel.show();
    QCoreApplication::sendEvent(field, &escape);
    EXPECT_EQ(f.palette.commandNames().count("hide"), 3);
}

TEST(PanelControllerTest, AControlShortcutPressedAfterControlAtTheSameAddressReachesTheModel) {
    PanelFixture f;
    f.palette.addText("one");
    f.panel.setContentMaker(pageMaker);
    f.panel.show();
    auto* field = f.panel.panel()->findChild<QLineEdit*>();
    field->setFocus();
    f.model.search().reload(true);
    // Control goes down, then K with Control held and no release between:
    // Qt builds both presses at one address.
    std::optional<QKeyEvent> press;
    // emplace() builds each event in the optional's own storage, so the second press lies exactly
    // where the first did. Only its contents tell them apart.
    press.emplace(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
    QCoreApplication::sendEvent(field, &*press);
    // The text is what Control makes of K: the eleventh letter gives control character 11, the
    // vertical tab.
    press.emplace(QEvent::KeyPress, Qt::Key_K, Qt::ControlModifier, QStringLiteral("\v"));
    QCoreApplication::sendEvent(field, &*press);
    EXPECT_EQ(f.model.overlay(), std::optional(PaletteOverlay::actions)) << "Ctrl+K shows the actions";
}

// The R key's line in the log tells where the key went, but never for a key
// typed into a secret field: the log would count a password's R's and time
// them.
TEST(PanelControllerTest, TheRKeysLogLineNeverComesFromASecretField) {
    PanelFixture f;
    f.panel.setContentMaker([](QWidget* panel) {
        auto* page = new QWidget(panel);
        auto* search = new QLineEdit(page);
        search->setObjectName("search");
        auto* concealed = new ConcealedLineEdit(page);
        concealed->setObjectName("concealed");
        // A concealed field set to show its text is still secret, so how the text is drawn can't
        // be the only test. The plain field in password mode below is the opposite case: an
        // ordinary class made secret by its echo mode.
        auto* shown = new ConcealedLineEdit(page);
        shown->setObjectName("shown");
        shown->setShown(true);
        auto* masked = new QLineEdit(page);
        masked->setObjectName("masked");
        masked->setEchoMode(QLineEdit::Password);
        return page;
    });
    f.panel.show();
    auto lines = [&] { return f.palette.log.lines().filter("reached Stashwell").size(); };
    const struct {
        const char* field;
        bool logged;
    } cases[] = {{"search", true}, {"concealed", false}, {"shown", false}, {"masked", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        auto* field = f.panel.panel()->findChild<QLineEdit*>(c.field);
        ASSERT_TRUE(field);
        field->setFocus();
        // Counted afresh for each field, so lines from an earlier case don't blur this one. R and
        // Shift+R each log once in the search field, hence 2.
        const qsizetype before = lines();
        QTest::keyClick(field, Qt::Key_R);
        QTest::keyClick(field, Qt::Key_R, Qt::ShiftModifier);
        EXPECT_EQ(lines() - before, c.logged ? 2 : 0);
    }
    EXPECT_EQ(f.palette.log.lines().filter("[keys] ⌘R reached Stashwell window=").size(), 2);
}

TEST(PanelControllerTest, LosingFocusKeepsThePanelForSettingsAndMarkup) {
    PanelFixture f;
    f.panel.show();
    f.model.setOverlay(PaletteOverlay::settings);
    f.deactivate();
    // Gives a fade time to end, so a hide begun by mistake would show up here.
    f.clock.advance(0.1);
    EXPECT_TRUE(f.panel.isVisible());
    EXPECT_TRUE(f.palette.log.lines().filter("resignKey").isEmpty());
    f.model.setOverlay(std::nullopt);
    f.deactivate();
    // The reason is logged as the hide begins, so no clock step is needed. The count of one also
    // confirms that the first deactivation logged nothing.
    EXPECT_EQ(f.palette.log.count("[panel] hide reason=resignKey"), 1);
}

TEST(PanelControllerTest, APlaceTheUserChoseIsKeptAsFractionsOfTheScreen) {
    PanelFixture f;
    const QRect visible = QGuiApplication::primaryScreen()->availableGeometry();
    f.panel.show();
    const QPoint defaultOrigin = f.panel.panel()->pos();
    // With no place stored, the panel opens at the default frame for the screen's available area.
    EXPECT_EQ(QRect(defaultOrigin, QSize(760, 480)), panelPlacement::defaultPanelFrame(visible));
    f.panel.rememberPosition(visible.x() + 10, visible.y() + 20);
    EXPECT_TRUE(f.palette.defaults.hasStoredValue(stored::panelRelativeOrigin.key));
    EXPECT_EQ(f.palette.log.lines().filter("[panel] moved to {").size(), 1);
    // Showing a panel that is already visible places it again, now from the stored fractions, and
    // they must give back the very same pixels.
    f.panel.show();
    EXPECT_EQ(f.panel.panel()->pos(), QPoint(visible.x() + 10, visible.y() + 20));
    f.panel.resetPosition();  // forgets, and a visible panel goes back at once
    EXPECT_FALSE(f.palette.defaults.hasStoredValue(stored::panelRelativeOrigin.key));
    EXPECT_EQ(f.panel.panel()->pos(), defaultOrigin);

    // An absolute origin of an earlier version is converted at the next show.
    f.palette.defaults.setValue(stored::panelOrigin.key,
                                QStringLiteral("{%1, %2}").arg(visible.x() + 10).arg(visible.y() + 20));
    // The reset above cleared the relative place, so only the absolute one can decide here. On a
    // screen whose available area starts at 0, 0 the stored text is "{10, 20}". The show puts the
    // panel there, writes the relative key and removes the old one.
    f.panel.show();
    EXPECT_FALSE(f.palette.defaults.hasStoredValue(stored::panelOrigin.key));
    EXPECT_TRUE(f.palette.defaults.hasStoredValue(stored::panelRelativeOrigin.key));
    EXPECT_EQ(f.panel.panel()->pos(), QPoint(visible.x() + 10, visible.y() + 20));
}
