/*
 * Checks how a paste is remembered and taken back. arm() runs before the paste and makes one of
 * two plans, or none: a Backspace count for a terminal, or a Replace for a focused field whose
 * text and selection can be read and set. performUndo() uses the plan up, and falls back to the
 * application's own Ctrl+Z when the field no longer fits it. The fixture runs queued work in
 * place, so a plan can be read as soon as arm() returns; the last test holds that work back to
 * check the order of worker, clock and paste.
 */
#include "services/PasteUndo.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/fake/FakeAccessibilityTree.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeKeySynthesizer.h"
#include "platform/fake/FakeProcessList.h"
#include "platform/fake/FakeWorkspace.h"
#include "platform/fake/InlineWorkQueues.h"
#include "support/qt/LogCapture.h"

namespace stashwell {
namespace {

using Press = FakeKeySynthesizer::CodePress;

// These cover the ways arm() can decide: the terminal gets a Backspace plan, the editor a Replace
// plan, the other three none. The last one carries the identifier that PasteUndo is given as our
// own.
const RunningApplication terminal{10, "org.gnome.Terminal", "Terminal", "gnome-terminal-server", 1};
const RunningApplication editor{20, "org.gnome.TextEditor", "Text Editor", "gnome-text-editor", 2};
const RunningApplication browser{30, "firefox-esr", "Firefox", "firefox", 3};
const RunningApplication electron{40, "slack", "Slack", "Slack", 4};
const RunningApplication ourselves{50, "stashwell", "Stashwell", "stashwell", 5};

struct PasteUndoTest : ::testing::Test {
    PasteUndoTest() {
        // arm() makes no plan while this is off.
        undo.enabled = true;
        // An Electron application's program sits next to its resources.
        QDir(apps.path()).mkpath("slack/resources");
        // Opening for writing creates an empty file, which is enough: its presence beside the
        // program marks the application, not its content. The program itself is not created; the
        // process list just reports its path.
        QFile(apps.filePath("slack/resources/app.asar")).open(QIODevice::WriteOnly);
        processes.executables.insert(electron.processId, apps.filePath("slack/slack"));
        processes.executables.insert(editor.processId, "/usr/bin/gnome-text-editor");
    }

    // Arms for a paste of `text` into `app` and lets the paste happen in front.
    void pasteInto(const RunningApplication& app, const QString& text) {
        // The order matters: isArmed() compares with the application in front, and arm() has to
        // see the field before type() changes it. A process without a focused field gives a null
        // pointer here, so nothing is typed.
        workspace.front = app;
        undo.arm(app, text);
        if (const auto field = tree.focused.value(app.processId)) field->type(text);
    }
    // -1 covers both no plan and a plan of the other kind.
    qsizetype backspaces() const {
        const auto* plan = undo.plan ? std::get_if<PasteUndo::Backspace>(&*undo.plan) : nullptr;
        return plan ? plan->count : -1;
    }
    // The pointer leads into undo.plan, so it is good until the plan is replaced or cleared.
    const PasteUndo::Replace* replace() const {
        return undo.plan ? std::get_if<PasteUndo::Replace>(&*undo.plan) : nullptr;
    }

    // The fakes come before `undo`, which is built from them and destroyed before them.
    QTemporaryDir apps;
    FakeClock clock;
    FakeWorkspace workspace;
    FakeKeySynthesizer keys;
    FakeAccessibilityTree tree;
    FakeProcessList processes;
    InlineWorkQueues queues;
    PasteUndo undo{{clock, workspace, keys, tree, processes, "stashwell", queues}};
    testsupport::LogCapture log;
};

TEST_F(PasteUndoTest, TerminalsGetOneBackspacePerCharacterOfASingleLine) {
    // The limit of 500 characters is inclusive. Line breaks of any listed kind rule a plan out,
    // since a terminal may already have acted on the finished line. The accented e and the thumb
    // with its skin tone take six UTF-16 units, but the user sees two characters, so two presses
    // remove them.
    const struct {
        QString text;
        qsizetype backspaces;  // -1: no plan
    } cases[] = {
        {"hello", 5},
        {QString(500, 'a'), 500},
        {QString(501, 'a'), -1},
        {"two\nlines", -1},
        {"a\r\nb", -1},
        {"cr\r", -1},
        {QString("tab\x0b"), -1},
        {QString("page\x0c"), -1},
        {QString("next") + QChar(0x85), -1},
        {QString("line") + QChar(0x2028), -1},
        {QString("para") + QChar(0x2029), -1},
        {QString("e") + QChar(0x301) + QString::fromUtf8("👍🏽"), 2},  // characters as the user sees them
        {"", -1},
    };
    for (const auto& c : cases) {
        // Nothing is cleared between cases: 501 characters follow directly on 500, so the -1 also
        // shows that arm() drops an earlier plan.
        undo.arm(terminal, c.text);
        EXPECT_EQ(backspaces(), c.backspaces) << c.text.toStdString();
    }
    undo.arm(terminal, std::nullopt);
    EXPECT_FALSE(undo.plan);
}

TEST_F(PasteUndoTest, BrowsersElectronUsAndPastesWithoutTargetGetNoPlan) {
    for (const auto& app : {browser, electron, ourselves}) {
        // Each one gets a focused field with text, so a missing plan is due to the application and
        // not to the field.
        tree.focus(app.processId, "text");
        undo.arm(app, "x");
        EXPECT_FALSE(undo.plan) << app.name.toStdString();
    }
    undo.arm(std::nullopt, "x");
    EXPECT_FALSE(undo.plan);

    // xterm pastes no clipboard on Ctrl+Shift+V: BackSpace would take back
    // the user's own text, not ours.
    const RunningApplication xterm{60, "xterm", "XTerm", "XTerm", 6};
    undo.arm(xterm, "x");
    EXPECT_FALSE(undo.plan);

    undo.arm(terminal, "x");
    ASSERT_TRUE(undo.plan);
    undo.enabled = false;
    undo.arm(terminal, "x");  // also drops the plan made before
    EXPECT_FALSE(undo.plan);
}

TEST_F(PasteUndoTest, ElectronIsToldByTheProgramsFolderOncePerApplication) {
    EXPECT_TRUE(undo.isElectronApp(electron));
    EXPECT_FALSE(undo.isElectronApp(editor));
    EXPECT_FALSE(undo.isElectronApp(RunningApplication{99, "gone", "Gone", "gone", 9}));  // no such process
    // The answers above are kept, so asking again for the same two applications must not look up
    // their programs a second time.
    const int lookups = processes.executableLookups;
    EXPECT_TRUE(undo.isElectronApp(electron));
    EXPECT_FALSE(undo.isElectronApp(editor));
    EXPECT_EQ(processes.executableLookups, lookups);

    // Without an identifier the program's path is the key.
    RunningApplication nameless = electron;
    nameless.bundleIdentifier.clear();
    EXPECT_TRUE(undo.isElectronApp(nameless));
}

TEST_F(PasteUndoTest, ArmedForFifteenSecondsWhileTheApplicationIsInFront) {
    // isArmed() needs a plan, its application in front and a paste no older than fifteen seconds:
    // 14.9 s passes, 0.2 s more makes 15.1 and does not. The terminal is put back in front before
    // that last check, so age alone explains the result.
    pasteInto(terminal, "abc");
    EXPECT_TRUE(undo.isArmed());
    clock.advance(14.9);
    EXPECT_TRUE(undo.isArmed());
    workspace.front = editor;
    EXPECT_FALSE(undo.isArmed());
    workspace.front.reset();
    EXPECT_FALSE(undo.isArmed());
    workspace.front = terminal;
    clock.advance(0.2);
    EXPECT_FALSE(undo.isArmed());
    EXPECT_TRUE(undo.plan);  // stays until something clears it

    // A window without process id is told apart by its application.
    RunningApplication unknownPid = terminal;
    unknownPid.processId = 0;
    // Arming again starts a new fifteen seconds; the clock already stands at 15.1.
    pasteInto(unknownPid, "abc");
    EXPECT_TRUE(undo.isArmed());
    // Both windows report process id 0, so comparing ids alone would take this one for the
    // terminal.
    workspace.front = RunningApplication{0, "xterm", "XTerm", "XTerm", 7};
    EXPECT_FALSE(undo.isArmed());

    undo.plan.reset();
    EXPECT_FALSE(undo.isArmed());
}

TEST_F(PasteUndoTest, UndoInATerminalPressesBackSpaceWithoutModifiers) {
    pasteInto(terminal, "hello");
    undo.performUndo();
    // A press holds key code, modifiers and repeat count, so the five characters of "hello" become
    // one entry with count 5 rather than five entries.
    EXPECT_EQ(keys.postedCodes, (QList<Press>{{22, Qt::NoModifier, 5}}));
    EXPECT_EQ(log.count("[undo] removed a terminal paste with 5 backspaces"), 1);
    EXPECT_FALSE(undo.plan);
    undo.performUndo();  // nothing left to do
    EXPECT_EQ(keys.postedCodes.size(), 1);
}

TEST_F(PasteUndoTest, UndoInAFieldPutsTheReplacedTextBackAndSelectsIt) {
    // A range is start and length: {4, 3} selects "abc", which the paste replaces. The plan keeps
    // the pasted text with CRLF turned into a line feed, so "XY\r\nZ" counts as four characters,
    // not five.
    const auto field = tree.focus(editor.processId, "say abc now", {4, 3});
    pasteInto(editor, "XY\r\nZ");
    ASSERT_TRUE(replace());
    EXPECT_EQ(replace()->location, 4);
    EXPECT_EQ(replace()->pasted, "XY\nZ");
    EXPECT_EQ(replace()->original, "abc");
    EXPECT_EQ(replace()->range, (TextRange{4, 3}));
    EXPECT_EQ(undo.pid, editor.processId);
    // The field keeps line feeds only.
    field->text.replace("XY\r\nZ", "XY\nZ");
    ASSERT_EQ(field->text, "say XY\nZ now");

    undo.performUndo();
    EXPECT_EQ(field->text, "say abc now");
    EXPECT_EQ(field->selection, (TextRange{4, 3}));
    // The four pasted characters from position 4 are selected and overwritten with "abc", and then
    // the three restored ones are selected. The last step has to wait until "abc" is back, because
    // its length refers to the restored text.
    EXPECT_EQ(field->calls,
              QStringList({"setSelectedTextRange 4 4", "setSelectedText", "setSelectedTextRange 4 3"}));
    EXPECT_EQ(log.count("[undo] restored the field to what it was before the paste"), 1);
    EXPECT_TRUE(keys.postedCodes.isEmpty());
    EXPECT_FALSE(undo.plan);
}

TEST_F(PasteUndoTest, AFieldThatChangedOrRefusesGetsTheApplicationsOwnUndo) {
    // Each change meets a field that holds "say pasted". "typed over" makes it "say Qasted", which
    // has the same length, so the text itself has to be compared; "cut short" ends before position
    // 4. The last two still match the plan and fail when the field is set.
    const struct {
        const char* why;
        std::function<void(FakeAccessibleElement&)> change;
    } cases[] = {
        {"typed over", [](FakeAccessibleElement& f) { f.text.replace(4, 1, "Q"); }},
        {"cut short", [](FakeAccessibleElement& f) { f.text = "say"; }},
        {"unreadable", [](FakeAccessibleElement& f) { f.failing << "value"; }},
        {"range refused", [](FakeAccessibleElement& f) { f.failing << "setRange"; }},
        {"text refused", [](FakeAccessibleElement& f) { f.failing << "setText"; }},
    };
    for (const auto& c : cases) {
        keys.postedCodes.clear();
        const auto field = tree.focus(editor.processId, "say ", {4, 0});
        pasteInto(editor, "pasted");
        c.change(*field);
        undo.performUndo();
        EXPECT_EQ(keys.postedCodes, (QList<Press>{{52, Qt::ControlModifier, 1}})) << c.why;
        EXPECT_FALSE(undo.plan);
    }
    // The log runs on through the loop, so five lines mean one for each case.
    EXPECT_EQ(log.count("[undo] field changed since the paste; passing Ctrl+Z to the app"), 5);
}

TEST_F(PasteUndoTest, NoReplacePlanWhenTheFieldCannotBeReadOrSet) {
    // Each entry puts one obstacle in the way of a Replace plan. The first does nothing, which
    // leaves the editor without a focused field.
    const struct {
        const char* why;
        std::function<void()> setUp;
    } cases[] = {
        {"no focused field", [] {}},
        {"no accessibility bus", [this] { tree.unreachable = true; }},
        {"read only", [this] { tree.focus(editor.processId, "text")->settable = false; }},
        {"slow to answer", [this] { tree.focus(editor.processId, "text")->failing << "settable"; }},
        {"value unreadable", [this] { tree.focus(editor.processId, "text")->failing << "value"; }},
        {"range unreadable", [this] { tree.focus(editor.processId, "text")->failing << "range"; }},
        {"too long", [this] { tree.focus(editor.processId, QString(PasteUndo::maxFieldLength + 1, 'a')); }},
        {"range past the end",
         [this] {
             // Start 2 plus length 3 ends at 5, past the four characters of "text".
             tree.focus(editor.processId, "text", {2, 3});
         }},
        {"negative range",
         [this] {
             tree.focus(editor.processId, "text", {-1, 1});
         }},
    };
    for (const auto& c : cases) {
        // The tree is reset first, because an unreachable tree left over from one case would hide
        // the cause the next one tests.
        tree.focused.clear();
        tree.unreachable = false;
        c.setUp();
        undo.arm(editor, "x");
        EXPECT_FALSE(undo.plan) << c.why;
    }
    // The longest field that is read whole, and a selection up to its end, still work.
    tree.focus(editor.processId, QString(PasteUndo::maxFieldLength, 'a'), {PasteUndo::maxFieldLength - 2, 2});
    // Both limits are inclusive: the text is exactly maxFieldLength long, and the selection ends
    // on it, at maxFieldLength - 2 + 2.
    undo.arm(editor, "x");
    ASSERT_TRUE(replace());
    EXPECT_EQ(replace()->original, "aa");
}

// A worker that runs what was posted to it only when the test says.
struct LaterQueues final : WorkQueues {
    // Holds no work itself but points to the list in LaterQueues, which therefore has to outlive
    // the queues it hands out.
    struct Queue final : WorkQueue {
        std::vector<std::function<void()>>* pending = nullptr;
        void post(std::function<void()> work) override { pending->push_back(std::move(work)); }
    };
    // Work posted here runs at once; just the serial queues are held back.
    WorkQueue& concurrent() override { return inline_; }
    std::unique_ptr<WorkQueue> makeSerialQueue() override {
        auto queue = std::make_unique<Queue>();
        // The serial queues share one list, so run() keeps the order of posting across them.
        queue->pending = &pending;
        return queue;
    }
    void run() {
        // The list is taken out before the work runs: work that posts more would otherwise change
        // the vector being walked. What it adds waits for the next run().
        const auto works = std::move(pending);
        // A moved-from vector has no specified content, so it is emptied explicitly.
        pending.clear();
        for (const auto& work : works) work();
    }
    std::vector<std::function<void()>> pending;
    InlineWorkQueue inline_;
};

TEST(PasteUndoWorkerTest, TheFieldIsReadAndPutBackOffTheMainThreadAndThePasteWaitsOnlySoLong) {
    testsupport::LogCapture log;
    FakeClock clock;
    FakeWorkspace workspace;
    FakeKeySynthesizer keys;
    FakeAccessibilityTree tree;
    FakeProcessList processes;
    LaterQueues worker;
    // `worker` is declared earlier and so outlives `undo` and the queue it gets from there.
    PasteUndo undo{{clock, workspace, keys, tree, processes, "stashwell", worker}};
    undo.enabled = true;
    workspace.front = editor;
    const auto field = tree.focus(editor.processId, "say ", {4, 0});
    int pastes = 0;
    // Counts in place of pressing keys, so the field stays "say " until type() is called.
    const auto paste = [&] { ++pastes; };

    // Read in time: the paste keys wait for the plan.
    undo.arm(editor, "x", paste);
    EXPECT_EQ(tree.queries, 0) << "asked on the main thread";
    EXPECT_EQ(pastes, 0);
    // Reading the field happens inside run(); the clock is moved on before the outcome is checked.
    worker.run();
    clock.advance(0.01);
    EXPECT_EQ(pastes, 1);
    ASSERT_TRUE(undo.plan);

    // Read too late: the paste goes when the budget runs out, without a
    // plan, and the plan that comes later is dropped.
    undo.arm(editor, "y", paste);
    // The plan for "x" still existed before this arm(), so the missing plan below also shows that
    // it was dropped.
    clock.advance(PasteUndo::planBudgetSeconds);
    EXPECT_EQ(pastes, 2);
    EXPECT_FALSE(undo.plan);
    EXPECT_EQ(log.count("[undo] no undo for this paste: the field took too long to read"), 1);
    // The late read ends now. It must neither paste a second time nor leave a plan, since a field
    // read after its paste may already hold the pasted text as if it were the original.
    worker.run();
    clock.advance(0.01);
    EXPECT_EQ(pastes, 2);
    EXPECT_FALSE(undo.plan);

    // Putting the field back is the worker's too.
    undo.arm(editor, "z", paste);
    worker.run();
    clock.advance(0.01);
    ASSERT_TRUE(undo.plan);
    field->type("z");
    // Hands the work to the worker and returns, so the field sees no call until run(). Then "say
    // z" becomes "say " again.
    undo.performUndo();
    EXPECT_TRUE(field->calls.isEmpty());
    worker.run();
    clock.advance(0.01);
    EXPECT_EQ(field->text, "say ");
    EXPECT_EQ(log.count("[undo] restored the field to what it was before the paste"), 1);
}

}  // namespace
}  // namespace stashwell
