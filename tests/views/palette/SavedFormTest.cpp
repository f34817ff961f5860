/*
 * Exercises the form for a saved item over a whole palette model, alone over a card, and inside
 * the panel at real size. The text and kind live in a SavedDraft held by the card: the fixture
 * sets a draft, the form shows it, and typing or clicking writes back into it. Saving turns the
 * draft into a stored item and clears it, cancelling only clears it, and a refused or failed save
 * leaves it in place. The tests act on child widgets found by object name and then read the draft,
 * the history, the stored password and the toast.
 */
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "palette/SavedItemCard.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeKeychain.h"
#include "services/CredentialStore.h"
#include "support/qt/PaletteFixture.h"
#include "support/qt/RealSize.h"
#include "views/cards/SavedForm.h"
#include "views/kit/ConcealedLineEdit.h"
#include "views/kit/Theme.h"
#include "views/palette/WidgetPixels.h"
#include "views/panel/PaletteCards.h"

namespace palettetest {
namespace {

using marrowdeck::SavedKind;
using Field = SavedForm::Field;

// Builds a draft with only the parts a test cares about. With an existing id the form edits that
// stored item and says "Edit …" and "Update"; without one it makes a new item.
SavedDraft draftOf(SavedKind kind, const QString& value = {}, const QString& secret = {},
                   std::optional<QString> existing = std::nullopt) {
    SavedDraft draft;
    draft.kind = kind;
    draft.value = value;
    draft.secret = secret;
    draft.existingID = std::move(existing);
    return draft;
}

// A form over a model whose overlay is the form's.
struct FormFixture {
    // The members are built before this body runs, so the form first exists without a draft and
    // has to take this one up from the card, just as it does when open() is called again later.
    explicit FormFixture(const SavedDraft& draft) {
        open(draft);
        form.resize(760, 480);
        form.show();
    }
    // Opens the form on a draft, the first time or again after a cancel. The overlay is set as
    // well, so that a test can see a save or a cancel close it.
    void open(const SavedDraft& draft) {
        f.model().savedItems().card().setDraft(draft);
        f.model().setOverlay(PaletteOverlay::editSaved);
    }
    // The name and the type must both match: findChild() gives null otherwise, and the callers use
    // the result at once. The default type finds a widget of any class.
    template <class T = QWidget>
    T* child(const char* name) {
        return form.findChild<T*>(QString::fromLatin1(name));
    }
    QLabel* heading() { return child<QLabel>("heading"); }
    QPushButton* save() { return child<QPushButton>("save"); }
    QLineEdit* title() { return child<QLineEdit>("titleField"); }
    QPlainTextEdit* value() { return child<QPlainTextEdit>("valueField"); }
    ConcealedLineEdit* secret() { return child<ConcealedLineEdit>("secretField"); }
    // Asks whether the child would show if the form did, so the answer depends on the form's own
    // hiding and not on the state of the window.
    bool shows(const char* name) { return child(name)->isVisibleTo(&form); }
    // Valid only while a draft is set, as it dereferences the optional. Tests that expect the
    // draft to be gone ask the card instead.
    const SavedDraft& draft() { return *f.model().savedItems().card().draft(); }

    // The order of these three members matters: the form is built from this model, and the
    // reference below points into its owner. Destruction runs the other way, so the form goes
    // before the model.
    PaletteFixture f;
    std::unique_ptr<SavedForm> owner{PaletteCards::savedForm(f.model())};
    SavedForm& form = *owner;
};

TEST(SavedFormTest, TheCardIs400WideInThePalettesFontWithAFilledSaveButton) {
    FormFixture t(draftOf(SavedKind::link, "https://example.org"));
    // Lets the pending layout run, so that the sizes read below are final.
    QCoreApplication::processEvents();
    ASSERT_TRUE(t.form.card()->isVisible());
    EXPECT_EQ(t.form.card()->width(), 400);
    EXPECT_EQ(t.form.sizeHint().width(), 400);
    EXPECT_EQ(t.form.sizeHint().height(), t.form.card()->height());
    const QFont body = Theme::font(13);
    // The draft is a link, yet the username and password fields are found too: the form keeps the
    // fields of every kind and only hides those not in use.
    for (const char* name : {"titleField", "valueField", "usernameField", "secretField", "cancel", "save"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(t.child(name)->font().family(), body.family());
        EXPECT_DOUBLE_EQ(t.child(name)->font().pointSizeF(), body.pointSizeF());
    }
    // The kind segments use a smaller size, 12 against 13, in the same family.
    for (const char* name : {"kind-email", "kind-link", "kind-credential", "kind-snippet"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(t.child(name)->font().family(), body.family());
        EXPECT_DOUBLE_EQ(t.child(name)->font().pointSizeF(), Theme::font(12).pointSizeF());
    }
    EXPECT_TRUE(nearColor(buttonFill(*t.save()), Theme::light().accent()));
    // The check on Cancel keeps the one above from passing merely because both buttons are filled
    // alike.
    EXPECT_FALSE(nearColor(buttonFill(*t.child("cancel")), Theme::light().accent()));
}

TEST(SavedFormTest, EachKindShowsItsOwnFields) {
    const struct {
        SavedKind kind;
        bool credential;
        QString labelPlaceholder, valueCaption, valuePlaceholder;
    } cases[] = {
        {SavedKind::email, false, "Work email", "Email address", "name@company.com"},
        {SavedKind::link, false, "Stripe dashboard", "URL", "https://"},
        {SavedKind::credential, true, "Google Workspace", "", ""},
        {SavedKind::snippet, false, "Email sign-off", "Text", "Kind regards, …"},
    };
    for (const auto& c : cases) {
        FormFixture t(draftOf(c.kind));
        // The placeholder differs for each kind, so it serves to name the failing case.
        SCOPED_TRACE(SavedForm::labelPlaceholder(c.kind).toStdString());
        EXPECT_EQ(t.heading()->text(), "New Saved Item");
        EXPECT_EQ(t.save()->text(), "Save");
        // A segment's object name is "kind-" and the kind's raw value, "kind-email" for instance.
        // The string is kept in a variable because c_str() points into it.
        const std::string segment = "kind-" + std::string(marrowdeck::rawValue(c.kind));
        EXPECT_TRUE(t.child<QAbstractButton>(segment.c_str())->isChecked());
        EXPECT_EQ(t.title()->placeholderText(), c.labelPlaceholder);
        // The value field and the three credential widgets exclude each other: one side shows, the
        // other is hidden.
        EXPECT_EQ(t.shows("valueField"), !c.credential);
        EXPECT_EQ(t.shows("usernameField"), c.credential);
        EXPECT_EQ(t.shows("secretField"), c.credential);
        EXPECT_EQ(t.shows("credentialNote"), c.credential);
        // The empty caption and placeholder in the credential case only fill the table; a
        // credential is checked for its masked password field instead.
        if (!c.credential) {
            EXPECT_EQ(t.value()->placeholderText(), c.valuePlaceholder);
            EXPECT_EQ(SavedForm::valueCaption(c.kind), c.valueCaption);
        } else {
            EXPECT_EQ(t.secret()->echoMode(), QLineEdit::Password);
            EXPECT_EQ(t.secret()->placeholderText(), "Password");
        }
    }
}

TEST(SavedFormTest, EditingNamesTheKindAndUpdates) {
    const struct {
        SavedKind kind;
        QString heading;
    } cases[] = {
        {SavedKind::email, "Edit Email"},
        {SavedKind::link, "Edit Link"},
        {SavedKind::credential, "Edit Credential"},
        {SavedKind::snippet, "Edit Snippet"},
    };
    for (const auto& c : cases) {
        // Both the value and the password are given, so each kind has the text it needs and Update
        // is enabled.
        FormFixture t(draftOf(c.kind, "v", "pw", QString("saved-1")));
        EXPECT_EQ(t.heading()->text(), c.heading);
        EXPECT_EQ(t.save()->text(), "Update");
        EXPECT_TRUE(t.save()->isEnabled());
    }
    // The heading follows the kind as it changes.
    FormFixture t(draftOf(SavedKind::link, "v", {}, QString("saved-1")));
    // The click changes only the kind in the draft. The existing id stays, which is why the
    // heading still begins with "Edit".
    QTest::mouseClick(t.child<QAbstractButton>("kind-snippet"), Qt::LeftButton);
    EXPECT_EQ(t.draft().kind, SavedKind::snippet);
    EXPECT_EQ(t.heading()->text(), "Edit Snippet");
}

TEST(SavedFormTest, SaveIsEnabledOnlyWithTheRequiredText) {
    // A credential needs a password and takes it as it is, while the other kinds need a value with
    // something other than white space. The text the kind does not use has no say: a link with a
    // blank value stays disabled although a password is set.
    const struct {
        SavedKind kind;
        QString value, secret;
        bool enabled;
    } cases[] = {
        {SavedKind::credential, "", " ", true},  // a password of one space is a password
        {SavedKind::credential, "value", "", false}, {SavedKind::email, "\n\n", "", false},
        {SavedKind::link, "  ", "pw", false},        {SavedKind::snippet, " x ", "", true},
    };
    for (const auto& c : cases) {
        FormFixture t(draftOf(c.kind, c.value, c.secret));
        EXPECT_EQ(t.save()->isEnabled(), c.enabled) << c.value.toStdString() << "|" << c.secret.toStdString();
        // Return in the label field submits, and the model refuses a draft
        // it cannot store.
        QTest::keyClick(t.title(), Qt::Key_Return);
        // A stored draft is cleared and leaves one saved item; a refused one stays and leaves
        // none. This holds although Return goes round the disabled button.
        EXPECT_EQ(t.f.model().savedItems().card().draft().has_value(), !c.enabled);
        EXPECT_EQ(t.f.history().searchSavedItems("").size(), c.enabled ? 1u : 0u);
    }
}

TEST(SavedFormTest, TypingEnablesSaveAndCommits) {
    FormFixture t(draftOf(SavedKind::credential));
    EXPECT_FALSE(t.save()->isEnabled());
    // The spaces around the password are part of it and must reach the draft and, at the end, the
    // store.
    QTest::keyClicks(t.secret(), " pw ");
    EXPECT_EQ(t.draft().secret, " pw ");
    EXPECT_TRUE(t.save()->isEnabled());
    // These two fields are optional: Save was enabled before either had any text.
    QTest::keyClicks(t.child<QLineEdit>("usernameField"), "ann");
    QTest::keyClicks(t.title(), "Mail");
    EXPECT_EQ(t.draft().username, "ann");
    EXPECT_EQ(t.draft().title, "Mail");
    QTest::mouseClick(t.save(), Qt::LeftButton);
    EXPECT_FALSE(t.f.model().savedItems().card().draft());
    EXPECT_EQ(t.f.model().status().toast(), QString("Saved to Credentials"));
    const auto saved = t.f.history().searchSavedItems("");
    // Stops here unless there is exactly one item, because front() on an empty result is
    // undefined.
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(t.f.secret(saved.front().id), " pw ");  // never trimmed
}

TEST(SavedFormTest, TheModelsKeysWorkInEveryField) {
    {
        // Each half has its own fixture, since the first ends with its draft saved and its overlay
        // closed.
        FormFixture t(draftOf(SavedKind::snippet, "Kind regards"));
        // Return alone in the value field submits; with Shift it starts a line.
        t.value()->moveCursor(QTextCursor::End);
        QTest::keyClick(t.value(), Qt::Key_Return, Qt::ShiftModifier);
        EXPECT_EQ(t.draft().value, "Kind regards\n");
        // Control and Return submit as well. The line break typed just before is trimmed on
        // saving, so "Kind regards\n" is stored as "Kind regards".
        QTest::keyClick(t.value(), Qt::Key_Return, Qt::ControlModifier);
        EXPECT_FALSE(t.f.model().savedItems().card().draft());
        EXPECT_FALSE(t.f.model().overlay());
        EXPECT_EQ(t.f.history().searchSavedItems("").front().value, "Kind regards");
    }
    {
        FormFixture t(draftOf(SavedKind::link, "https://a.example"));
        // Escape in a field cancels the whole form. The token grows by one when the focus is asked
        // back to the search field.
        const qint64 token = t.f.model().searchFocusToken();
        QTest::keyClick(t.title(), Qt::Key_Escape);
        EXPECT_FALSE(t.f.model().savedItems().card().draft());
        EXPECT_FALSE(t.f.model().overlay());
        EXPECT_EQ(t.f.model().searchFocusToken(), token + 1);
        EXPECT_TRUE(t.f.history().searchSavedItems("").empty());
    }
}

TEST(SavedFormTest, FocusStartsInTheFieldStillToFill) {
    // The focus goes to the field the kind requires while that is empty, and otherwise to the
    // title. Empty is meant literally here: an email value of two spaces counts as filled for the
    // focus, although it is not enough to save.
    const struct {
        SavedDraft draft;
        Field field;
    } cases[] = {
        {draftOf(SavedKind::credential, {}, "pw", QString("s-1")), Field::title},
        {draftOf(SavedKind::credential, {}, {}, QString("s-1")), Field::secret},
        {draftOf(SavedKind::credential, {}, " "), Field::title},
        {draftOf(SavedKind::link, "https://a.example"), Field::title},
        {draftOf(SavedKind::snippet), Field::value},
        {draftOf(SavedKind::email, "  "), Field::title},
    };
    for (const auto& c : cases) {
        // First the rule by itself, then the shown form, where the widget for that field must
        // really have the focus.
        EXPECT_EQ(SavedForm::initialFocus(c.draft), c.field);
        FormFixture t(c.draft);
        EXPECT_EQ(t.form.focusWidget(), t.form.fieldWidget(c.field));
        // A new kind that keeps the field on screen does not move it.
        if (c.field == Field::secret) continue;
        QTest::mouseClick(t.child<QAbstractButton>("kind-email"), Qt::LeftButton);
        EXPECT_EQ(t.form.focusWidget(), t.form.fieldWidget(c.field));
    }
}

TEST(SavedFormTest, TextsSurviveKindChanges) {
    FormFixture t(draftOf(SavedKind::link, "https://a.example"));
    // The value is hidden, not cleared, while the kind is a credential. In the same way the
    // password typed here stays in the draft after the switch back to a link.
    QTest::mouseClick(t.child<QAbstractButton>("kind-credential"), Qt::LeftButton);
    EXPECT_FALSE(t.shows("valueField"));
    QTest::keyClicks(t.secret(), "pw");
    QTest::mouseClick(t.child<QAbstractButton>("kind-link"), Qt::LeftButton);
    EXPECT_TRUE(t.shows("valueField"));
    EXPECT_EQ(t.value()->toPlainText(), "https://a.example");
    EXPECT_EQ(t.draft().secret, "pw");
}

TEST(SavedFormTest, PasteFillsTheValueTrimmedAndThePasswordAsCopied) {
    // Pasting replaces the whole text instead of inserting into it. A clipboard of spaces trims to
    // nothing and so empties the value, while a clipboard without text leaves the old text alone.
    const struct {
        SavedKind kind;
        std::optional<QString> clipboard;  // none: an image only
        QString before, after;
    } cases[] = {
        {SavedKind::snippet, "  word\n", "old", "word"},
        {SavedKind::snippet, "   ", "old", ""},
        {SavedKind::snippet, std::nullopt, "old", "old"},
        {SavedKind::credential, "  pass word \n", "old", "  pass word \n"},
        {SavedKind::credential, std::nullopt, "old", "old"},
    };
    for (const auto& c : cases) {
        const bool credential = c.kind == SavedKind::credential;
        // The old text goes where the kind keeps it: in the password for a credential, in the
        // value for a snippet.
        FormFixture t(credential ? draftOf(c.kind, {}, c.before) : draftOf(c.kind, c.before));
        // Not deleted here, because the clipboard takes ownership in setMimeData().
        auto* content = new QMimeData;
        if (c.clipboard)
            content->setText(*c.clipboard);
        else
            content->setImageData(QImage(4, 4, QImage::Format_RGB32));
        QGuiApplication::clipboard()->setMimeData(content);
        QTest::mouseClick(t.child<QToolButton>(credential ? "pasteSecret" : "pasteValue"), Qt::LeftButton);
        EXPECT_EQ(credential ? t.draft().secret : t.draft().value, c.after)
            << c.clipboard.value_or("image").toStdString();
    }
    // The unnamed fixture lives until the whole expression ends, long enough for its button to be
    // asked for the tooltip.
    EXPECT_EQ(FormFixture(draftOf(SavedKind::link)).child<QToolButton>("pasteValue")->toolTip(),
              "Paste from clipboard");
}

TEST(SavedFormTest, TheEyeShowsThePasswordUntilTheFormCloses) {
    FormFixture t(draftOf(SavedKind::credential, {}, "pw"));
    auto* eye = t.child<QToolButton>("eye");
    // The name tells what the next click does, not the present state, so it changes to "Hide
    // password" once the text is shown.
    EXPECT_EQ(eye->accessibleName(), "Show password");
    QTest::mouseClick(eye, Qt::LeftButton);
    EXPECT_TRUE(t.form.showsSecret());
    EXPECT_EQ(t.secret()->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(eye->accessibleName(), "Hide password");
    EXPECT_TRUE(eye->toolTip().isEmpty());

    // Going to another kind and back does not count as closing the form, so the password is still
    // shown.
    QTest::mouseClick(t.child<QAbstractButton>("kind-snippet"), Qt::LeftButton);
    QTest::mouseClick(t.child<QAbstractButton>("kind-credential"), Qt::LeftButton);
    EXPECT_EQ(t.secret()->echoMode(), QLineEdit::Normal);

    QTest::mouseClick(t.child<QPushButton>("cancel"), Qt::LeftButton);
    // The same form is opened again with the same password. It must start masked, since being
    // shown belongs to one opening and not to the widget.
    t.open(draftOf(SavedKind::credential, {}, "pw"));
    EXPECT_FALSE(t.form.showsSecret());
    EXPECT_EQ(t.secret()->echoMode(), QLineEdit::Password);
}

TEST(SavedFormTest, AShownPasswordCannotBeSelectedOrCopied) {
    FormFixture t(draftOf(SavedKind::credential, {}, "hunter2"));
    QTest::mouseClick(t.child<QToolButton>("eye"), Qt::LeftButton);
    // A marker: if any of the keys below copied something, it would be replaced.
    QGuiApplication::clipboard()->setText("before");
    ConcealedLineEdit* field = t.secret();
    field->setFocus();
    // Puts the cursor at the end without selecting, so that Shift and Home would select the whole
    // text in an ordinary line edit.
    field->end(false);
    QTest::keyClick(field, Qt::Key_Home, Qt::ShiftModifier);
    EXPECT_FALSE(field->hasSelectedText());
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    EXPECT_FALSE(field->hasSelectedText());
    QTest::mouseDClick(field, Qt::LeftButton);
    EXPECT_FALSE(field->hasSelectedText());
    field->selectAll();  // should a selection come some other way
    // Copy, cut and the second copy shortcut all have to leave the clipboard alone. The cut must
    // not remove text either, so the draft is compared too.
    QTest::keyClick(field, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_X, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "before");
    EXPECT_EQ(t.draft().secret, "hunter2");
    // The standard menu of a line edit offers Copy and Select All, so it has to stay away.
    EXPECT_EQ(field->contextMenuPolicy(), Qt::NoContextMenu);
    // Typing and erasing still work.
    QTest::keyClick(field, Qt::Key_End);
    // The End key has dropped any selection left by selectAll(), so this erases one character:
    // "hunter2" becomes "hunter", and the typed 3 makes it "hunter3".
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, "3");
    EXPECT_EQ(t.draft().secret, "hunter3");
}

TEST(SavedFormTest, CancelDropsTheDraftAndStoresNothing) {
    FormFixture t(draftOf(SavedKind::snippet));
    QTest::keyClicks(t.value(), "typed");
    // Read just before the cancel, so that the difference of one comes from the cancel alone.
    const qint64 token = t.f.model().searchFocusToken();
    QTest::mouseClick(t.child<QPushButton>("cancel"), Qt::LeftButton);
    EXPECT_FALSE(t.f.model().savedItems().card().draft());
    EXPECT_FALSE(t.f.model().overlay());
    EXPECT_EQ(t.f.model().searchFocusToken(), token + 1);
    EXPECT_FALSE(t.f.model().status().toast());
    EXPECT_TRUE(t.f.history().searchSavedItems("").empty());
    // Without a draft the form draws nothing and writes nothing.
    EXPECT_FALSE(t.shows("heading"));
    // A segment's click normally writes the kind into the draft. With no draft there it must not
    // create one.
    QTest::mouseClick(t.child<QAbstractButton>("kind-email"), Qt::LeftButton);
    EXPECT_FALSE(t.f.model().savedItems().card().draft());
}

// Built alone over its card, the form edits the draft and asks for it to be
// stored (Save, Return in a one-line field) or dropped (Cancel); it stores
// and drops nothing itself.
TEST(SavedFormTest, BuiltAloneItEditsTheDraftAndAsks) {
    // The card is built on these, so they are declared first and outlive it.
    FakeClock clock;
    FakeKeychain keychain;
    CredentialStore credentials{keychain};
    SavedItemCard card(clock, credentials);
    card.setDraft(draftOf(SavedKind::snippet));
    // The key handler takes no key, so the request that follows Return comes from the form itself.
    // No palette model is involved.
    SavedForm form(card, [](const PaletteKeyEvent&) { return false; });
    form.resize(760, 480);
    form.show();
    // The spies count the signals. Nothing else is connected to them, so a request has no effect
    // on the draft.
    QSignalSpy commits(&form, &SavedForm::commitRequested);
    QSignalSpy cancels(&form, &SavedForm::cancelled);
    auto* save = form.findChild<QPushButton*>("save");
    EXPECT_FALSE(save->isEnabled());
    QTest::keyClicks(form.findChild<QPlainTextEdit*>("valueField"), "Regards");
    EXPECT_EQ(card.draft()->value, "Regards");
    EXPECT_TRUE(save->isEnabled());
    QTest::mouseClick(save, Qt::LeftButton);
    QTest::keyClick(form.findChild<QLineEdit*>("titleField"), Qt::Key_Return);
    // One request from the button and one from Return in the title field. The second is possible
    // because the first did not clear the draft.
    EXPECT_EQ(commits.count(), 2);
    QTest::mouseClick(form.findChild<QPushButton*>("cancel"), Qt::LeftButton);
    EXPECT_EQ(cancels.count(), 1);
    EXPECT_EQ(card.draft()->value, "Regards");
}

TEST(SavedFormTest, AFailedCommitKeepsTheFormOpen) {
    FormFixture t(draftOf(SavedKind::snippet, "text"));
    // Makes inserts into the saved items' table fail, which is the write a new item needs.
    t.f.failWrites("saved_item", "INSERT");
    QTest::mouseClick(t.save(), Qt::LeftButton);
    // Stops here without a toast, since the next line dereferences it.
    ASSERT_TRUE(t.f.model().status().toast());
    EXPECT_TRUE(t.f.model().status().toast()->startsWith("Couldn't save: "));
    // The text is still in the draft and the form still shows, so the user can try again without
    // typing it anew.
    EXPECT_EQ(t.draft().value, "text");
    EXPECT_TRUE(t.shows("heading"));
}

// In the panel, in either appearance, the chosen kind stands out from the
// others: its segment is raised on the picker's track.
TEST(SavedFormAtRealSizeTest, TheChosenKindStandsOutInBothAppearances) {
    for (bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        PaletteFixture f;
        PanelAtRealSize shown(f.model(), f.viewServices(), dark);
        shown.view->setCardFadeMilliseconds(0);  // drawn in place, not half faded in
        f.model().savedItems().startNew();
        PanelAtRealSize::settle();
        // Works on a copy: the kind is changed there and the whole draft is set again, which is
        // what makes the form redraw. Setting the kind fixes the chosen segment whatever a new
        // draft starts with.
        std::optional<SavedDraft> draft = f.model().savedItems().card().draft();
        ASSERT_TRUE(draft);
        draft->kind = SavedKind::link;
        f.model().savedItems().card().setDraft(draft);
        PanelAtRealSize::settle();
        const QImage drawn = shown.panel->grab().toImage();
        // Gives the colour drawn in a segment, taken 4 pixels from its left edge at half its
        // height. EXPECT is used since ASSERT returns without a value and cannot stand in a lambda
        // that returns a colour; a missing segment gives an invalid colour.
        const auto fillOf = [&](const char* name) {
            auto* segment = shown.panel->findChild<QAbstractButton*>(QString::fromLatin1(name));
            EXPECT_TRUE(segment && segment->isVisible()) << name;
            if (!segment) return QColor();
            const QPoint at = segment->mapTo(shown.panel.get(), QPoint(4, segment->height() / 2));
            // The point is in logical pixels and the image in device pixels: at a ratio of 2, the
            // point (4, 10) is read at (8, 20).
            return drawn.pixelColor(at * drawn.devicePixelRatio());
        };
        const QColor chosen = fillOf("kind-link");
        ASSERT_TRUE(shown.panel->findChild<QAbstractButton*>("kind-link")->isChecked());
        for (const char* other : {"kind-email", "kind-credential", "kind-snippet"}) {
            SCOPED_TRACE(other);
            const QColor fill = fillOf(other);
            // Lightness runs from 0 to 255. The absolute difference is taken so that the chosen
            // segment may be either lighter or darker than the others.
            EXPECT_GE(std::abs(chosen.lightness() - fill.lightness()), 20)
                << chosen.name().toStdString() << " on " << fill.name().toStdString();
        }
    }
}

}  // namespace
}  // namespace palettetest
