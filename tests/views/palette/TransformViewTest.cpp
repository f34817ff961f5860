/*
 * Exercises the transform panel, which shows the result of a local action as a table, as editable
 * text or as an error. Most tests go through a fixture that runs an action on the palette's model,
 * presses keys or buttons, and then reads the card's state, the visible page, the footer hints and
 * the commands the palette has recorded. One test builds the panel directly over a card to show
 * which duties are its own and which belong to the palette. The state exists only while a result
 * is open, so it must be present before its fields are read.
 */
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "palette/TransformCard.h"
#include "support/qt/PaletteFixture.h"
#include "views/panel/PaletteCards.h"
#include "views/transform/TransformView.h"

namespace palettetest {
namespace {

using marrowdeck::LocalAction;

// The first two lines give a contact each, written in different ways. The third holds a company
// that looks like a spreadsheet formula, which the formula guard test relies on.
const char* contactsText =
    "Ann Lee <ann@example.org>\nBob Stone, bob@example.org, +1 555 0100\nCompany: =cmd()";

// Holds a palette and the transform panel built over its model. The palette is declared first
// because the panel refers to its model: it has to be constructed before the panel and destroyed
// after it.
struct PanelFixture {
    PanelFixture() {
        panel.show();
        f.show();
    }
    // Runs the transform on a text item, as the actions panel does.
    void run(LocalAction action, const std::string& text) {
        f.model().transformPanel().run(action, f.addText(text));
    }
    // Finds a widget of the panel by its object name. The result is null for an unknown name or a
    // wrong type, and the helpers below use it unchecked, so the names must match those the panel
    // sets.
    template <class T = QWidget>
    T* child(const char* name) {
        return panel.findChild<T*>(QString::fromLatin1(name));
    }
    // isVisibleTo() looks at the widget's own hidden state and that of its parents up to the
    // panel, so the answer does not depend on the panel's window being on screen.
    bool shows(const char* name) { return child(name)->isVisibleTo(&panel); }
    QWidget* page() { return panel.findChild<QStackedWidget*>()->currentWidget(); }
    QPlainTextEdit* editor() { return child<QPlainTextEdit>("editor"); }
    QStringList hintNames() {
        QStringList names;
        for (QLabel* label : child("hints")->findChildren<QLabel*>(QStringLiteral("hintName")))
            names.append(label->text());
        return names;
    }
    // Dereferences the card's state, so it may be called only while a result is open. Where a key
    // or click could have closed the panel, the tests look at card().state() itself.
    const TransformState& state() { return *f.model().transformPanel().card().state(); }

    PaletteFixture f;
    std::unique_ptr<TransformView> owner{PaletteCards::transformView(f.model())};
    TransformView& panel = *owner;
};

// The hints depend on three things. Without an output there is only Back, whatever the target.
// With one, the paste hint names the target application, or says "App" if there is none; while
// editing it is plain "Paste" on Ctrl+Return, because Return then types a line break. A table adds
// the copy for spreadsheets and the export in front.
TEST(TransformViewTest, HintsFollowTheResult) {
    marrowdeck::TransformOutput plain;
    marrowdeck::TransformOutput sheet;
    sheet.alternateText = "a\tb";
    sheet.table = std::vector<std::vector<std::string>>{{"Name", "Email"}};
    using Hint = TransformView::Hint;
    const Hint copy{"Copy", {"Ctrl", "Shift", "C"}};
    const struct {
        std::optional<marrowdeck::TransformOutput> output;
        bool editing;
        std::optional<QString> target;
        QList<Hint> hints;
    } cases[] = {
        {std::nullopt, false, "Mail", {{"Back", {"esc"}}}},
        {plain, false, std::nullopt, {copy, {"Paste to App", {"↩"}}}},
        {plain, false, "Mail", {copy, {"Paste to Mail", {"↩"}}}},
        {plain, true, "Mail", {copy, {"Paste", {"Ctrl", "↩"}}}},
        {sheet,
         false,
         "Sheets",
         {{"Copy for Sheets", {"Ctrl", "T"}},
          {"Export", {"Ctrl", "Shift", "S"}},
          copy,
          {"Paste to Sheets", {"↩"}}}},
    };
    for (const auto& c : cases) {
        TransformState state{LocalAction::sortLines, {}, c.output, std::nullopt, {}, c.editing};
        // A state without an output stands for a failed action, so it gets an error message to be
        // complete.
        if (!c.output) state.error = "failed";
        EXPECT_EQ(TransformView::hints(state, c.target), c.hints) << c.hints.size();
    }
}

TEST(TransformViewTest, ContactsOpenOnTheTableAndSwitchToTheCSV) {
    PanelFixture t;
    t.run(LocalAction::contactsToCSV, contactsText);
    ASSERT_TRUE(t.state().output);
    EXPECT_EQ(t.child<QLabel>("actionTitle")->text(), "Contacts to CSV");
    EXPECT_TRUE(t.shows("notes"));
    EXPECT_TRUE(t.child<QLabel>("notes")->text().contains(" · "));
    // The stacked pages are told apart by a known child: the table page is the parent of the table
    // preview, and the text page is the parent of the editor.
    EXPECT_EQ(t.page(), t.child("tablePreview")->parentWidget());
    auto* toggle = t.child<QPushButton>("editToggle");
    EXPECT_EQ(toggle->text(), "Edit CSV");
    // The fixture was never told of a frontmost application, so the paste hint falls back to
    // "Paste to App".
    EXPECT_EQ(t.hintNames(), QStringList({"Copy for Sheets", "Export", "Copy", "Paste to App"}));

    QTest::mouseClick(toggle, Qt::LeftButton);
    EXPECT_TRUE(t.state().isEditing);
    EXPECT_EQ(toggle->text(), "Show Table");
    EXPECT_EQ(t.page(), t.editor()->parentWidget());
    EXPECT_EQ(t.panel.focusWidget(), t.editor());  // the cursor goes into the CSV
    EXPECT_EQ(t.editor()->toPlainText(), t.state().editedText);
    EXPECT_EQ(t.hintNames(), QStringList({"Copy for Sheets", "Export", "Copy", "Paste"}));

    // While editing Return is a new line and Ctrl+Return pastes the text.
    t.editor()->moveCursor(QTextCursor::End);
    QTest::keyClicks(t.editor(), "Cy Doe,cy@example.org");
    QTest::keyClick(t.editor(), Qt::Key_Return);
    EXPECT_TRUE(t.f.commands.empty());
    EXPECT_TRUE(t.state().editedText.endsWith("Cy Doe,cy@example.org\n"));
    QTest::keyClick(t.editor(), Qt::Key_Return, Qt::ControlModifier);
    // The names are asserted before std::get, which throws if the last command is of another type.
    // A single entry also proves that the plain Return before it sent nothing.
    ASSERT_EQ(t.f.commandNames(), QStringList({"pasteText"}));
    const auto& paste = std::get<command::PasteText>(t.f.commands.back());
    EXPECT_EQ(paste.text, t.state().editedText);
    EXPECT_TRUE(paste.recordInHistory);
    EXPECT_FALSE(paste.concealed);

    // Back to the table: the output's table, not the edited text, and the
    // cursor leaves the editor.
    const auto table = t.state().output->table;
    QTest::mouseClick(toggle, Qt::LeftButton);
    EXPECT_FALSE(t.state().isEditing);
    EXPECT_EQ(t.page(), t.child("tablePreview")->parentWidget());
    EXPECT_NE(t.panel.focusWidget(), t.editor());
    EXPECT_EQ(t.state().output->table, table);
    // Escape while editing only ends editing.
    QTest::keyClick(&t.panel, Qt::Key_E, Qt::ControlModifier);
    EXPECT_TRUE(t.state().isEditing);
    QTest::keyClick(t.editor(), Qt::Key_Escape);
    // Escape can also close the whole panel, so the state has to be confirmed before t.state()
    // dereferences it.
    ASSERT_TRUE(t.f.model().transformPanel().card().state());
    EXPECT_FALSE(t.state().isEditing);
}

TEST(TransformViewTest, ResultsWithoutATableAreAlwaysInTheEditor) {
    PanelFixture t;
    RunningApplication mail;
    mail.name = "Mail";
    mail.bundleIdentifier = "org.example.Mail";
    // The target application is set before the action runs, and its name then appears in the paste
    // hint.
    t.f.model().willShow(mail);
    t.run(LocalAction::sortLines, "b\na");
    EXPECT_FALSE(t.shows("editToggle"));
    EXPECT_FALSE(t.shows("notes"));
    EXPECT_EQ(t.page(), t.editor()->parentWidget());
    EXPECT_EQ(t.editor()->toPlainText(), "a\nb");
    EXPECT_EQ(t.hintNames(), QStringList({"Copy", "Paste to Mail"}));
    // The editor writes the model's edited text.
    t.editor()->moveCursor(QTextCursor::End);
    QTest::keyClicks(t.editor(), "c");
    EXPECT_EQ(t.state().editedText, "a\nbc");
    // Return pastes when not editing.
    QTest::keyClick(t.editor(), Qt::Key_Return);
    ASSERT_EQ(t.f.commandNames(), QStringList({"pasteText"}));
    EXPECT_EQ(std::get<command::PasteText>(t.f.commands.back()).text, "a\nbc");
}

// The first input is JSON with a value missing, the second consists of separators without any
// contact. The JSON message is shown in a monospaced font, the other in the usual one.
TEST(TransformViewTest, AFailureShowsItsMessageAndOnlyBack) {
    const struct {
        LocalAction action;
        std::string text;
        bool monospaced;
    } cases[] = {
        {LocalAction::formatJSON, "{\"a\": }", true},
        {LocalAction::contactsToCSV, "; ; ;", false},
    };
    for (const auto& c : cases) {
        // Each case gets a fresh fixture, so neither the state nor the recorded commands of one
        // can carry over to the next.
        PanelFixture t;
        t.run(c.action, c.text);
        ASSERT_TRUE(t.state().error) << c.text;
        EXPECT_EQ(t.page(), t.child("errorPage"));
        auto* error = t.child<QLabel>("errorText");
        EXPECT_EQ(error->text(), *t.state().error);
        // By default a QLabel guesses the format and would render a message that looks like HTML
        // as rich text. Plain text shows it exactly as it is.
        EXPECT_EQ(error->textFormat(), Qt::PlainText);
        EXPECT_EQ(error->font().styleHint() == QFont::Monospace, c.monospaced) << c.text;
        EXPECT_FALSE(t.shows("editToggle"));
        EXPECT_EQ(t.hintNames(), QStringList({"Back"}));
        // Nothing is sent without an output.
        QTest::keyClick(&t.panel, Qt::Key_Return);
        QTest::keyClick(&t.panel, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_TRUE(t.f.commands.empty());
    }
}

TEST(TransformViewTest, BackClosesThePanel) {
    PanelFixture t;
    t.run(LocalAction::uppercase, "abc");
    // The token is a running number, so it is read before the click. Closing the panel must raise
    // it by exactly one.
    const qint64 token = t.f.model().searchFocusToken();
    QTest::mouseClick(t.child<QToolButton>("back"), Qt::LeftButton);
    EXPECT_FALSE(t.f.model().overlay());
    EXPECT_FALSE(t.f.model().transformPanel().card().state());
    EXPECT_EQ(t.f.model().searchFocusToken(), token + 1);
    EXPECT_FALSE(t.shows("content"));
    EXPECT_EQ(t.child<QToolButton>("back")->accessibleName(), "Back");
}

// Built alone over its card, the panel edits the result, shows the toast and
// the paste target it is handed, and asks to be closed.
TEST(TransformViewTest, BuiltAloneItEditsItsCardAndAsksToClose) {
    TransformCard card;
    marrowdeck::TransformOutput output;
    output.text = "a\nb";
    // No action runs here, so the edited text is filled in by hand to equal the output's text. It
    // is the edited text that the editor shows and writes back.
    card.setState(TransformState{LocalAction::sortLines, {}, output, std::nullopt, "a\nb", false});
    // The key handler declines every key, so what is typed reaches the editor.
    TransformView panel(card, [](const PaletteKeyEvent&) { return false; });
    panel.show();
    auto* editor = panel.findChild<QPlainTextEdit*>("editor");
    EXPECT_EQ(editor->toPlainText(), "a\nb");
    editor->moveCursor(QTextCursor::End);
    QTest::keyClicks(editor, "c");
    EXPECT_EQ(card.state()->editedText, "a\nbc");

    auto* toast = panel.findChild<QWidget*>("toast");
    EXPECT_FALSE(toast->isVisibleTo(&panel));
    panel.setToast("Copied");
    EXPECT_TRUE(toast->isVisibleTo(&panel));
    EXPECT_EQ(panel.findChild<QLabel*>("toastText")->text(), "Copied");
    panel.setTargetAppName("Mail");
    QStringList names;
    for (QLabel* label : panel.findChildren<QLabel*>("hintName")) names.append(label->text());
    EXPECT_EQ(names, QStringList({"Copy", "Paste to Mail"}));

    QSignalSpy closing(&panel, &TransformView::closeRequested);
    QTest::mouseClick(panel.findChild<QToolButton*>("back"), Qt::LeftButton);
    EXPECT_EQ(closing.count(), 1);
    // The click only emits the signal. Nothing is connected to clear the card here, so its state
    // remains, whereas the panel built over the palette's model loses it on the same click.
    EXPECT_TRUE(card.state()) << "closing is the palette's";
}

TEST(TransformViewTest, TheFooterShowsTheToast) {
    PanelFixture t;
    t.run(LocalAction::uppercase, "abc");
    EXPECT_FALSE(t.shows("toast"));
    t.f.model().status().showToast("Copied");
    EXPECT_TRUE(t.shows("toast"));
    EXPECT_EQ(t.child<QLabel>("toastText")->text(), "Copied");
    // The toast has to be gone once its full display time has been let pass through the fixture.
    t.f.settle(PaletteStatus::toastSeconds);
    EXPECT_FALSE(t.shows("toast"));
}

// What leaves for a spreadsheet (the CSV export and "Copy for Sheets") has
// every formula-like cell guarded, whichever way it leaves.
TEST(TransformViewTest, SpreadsheetOutputKeepsTheFormulaGuard) {
    PanelFixture t;
    t.run(LocalAction::contactsToCSV, contactsText);
    ASSERT_TRUE(t.state().output);
    // Both shortcuts are sent without switching to the editor first. The commands are recorded in
    // the order of the keys, so index 0 is the copy and index 1 the export.
    QTest::keyClick(&t.panel, Qt::Key_T, Qt::ControlModifier);
    QTest::keyClick(&t.panel, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(t.f.commandNames(), QStringList({"copyText", "exportCSV"}));
    const QString sheets = std::get<command::CopyText>(t.f.commands[0]).text;
    const auto& exported = std::get<command::ExportCSV>(t.f.commands[1]);
    EXPECT_EQ(exported.suggestedName, "contacts.csv");
    for (const QString& text : {sheets, exported.text}) {
        // The guard is an apostrophe put in front of the cell: "=cmd()" leaves as "'=cmd()".
        EXPECT_TRUE(text.contains("'=cmd()")) << text.toStdString();
        for (const QString& line : text.split(u'\n'))
            for (const QString& cell : line.split(QRegularExpression("[\t,]")))
                EXPECT_FALSE(cell.startsWith(u'=') || cell.startsWith(u'@')) << cell.toStdString();
    }
}

}  // namespace
}  // namespace palettetest
