/*
 * Tests how values get saved, edited, pasted, revealed and deleted, from the picker and the edit
 * form down to the history's rows and the keyring. A credential is split in two: its row lives in
 * the history, and its password lives in the keyring under the row's id. A typical test puts a
 * draft on the card, commits it, and then compares row, password, toast and overlay. Failures and
 * held answers are switched on after the setup commit wherever a stored credential is needed
 * first. Searching saved items for an empty text serves as the way to list them.
 */
#include <gtest/gtest.h>

#include "support/qt/PaletteFixture.h"

using namespace palettetest;
using marrowdeck::SavedKind;

namespace {

// Keeps the picker's own order, so comparing against a list checks the order of the targets as
// well as which ones the filter leaves.
QStringList targetIDs(PaletteModel& model) {
    QStringList ids;
    for (const SaveTarget& target : model.savePicker().targets()) ids.append(target.id());
    return ids;
}

}  // namespace

TEST(PaletteModelSavedTest, ThePickersTargets) {
    PaletteFixture f;
    f.addText("ann@example.org");
    const auto creds = f.addFolder("Credit cards");
    f.addFolder("Work");
    f.show();
    f.model().savePicker().openForSelection();
    QStringList all{"q-email", "q-link", "q-credential", "q-snippet"};
    // The expected folders are read in the order the search holds them, so the test does not
    // depend on how folders are sorted.
    for (const auto& summary : f.model().search().folders())
        all.append(PaletteRow::folderID(summary.folder.id));
    EXPECT_EQ(targetIDs(f.model()), all);
    // The selected text is an email address, which makes the email kind the suggested one; the
    // link kind next to it is not.
    EXPECT_TRUE(f.model().savePicker().targets().first().quick()->suggested);
    EXPECT_FALSE(f.model().savePicker().targets()[1].quick()->suggested);

    // The filter text is trimmed and matched against kinds and folders alike: "cred" finds the
    // credential kind and "Credit cards". No folder is called exactly that, so creating "cred" is
    // offered last.
    f.model().savePicker().filter().setQuery(" cred ");
    EXPECT_EQ(targetIDs(f.model()),
              QStringList({"q-credential", PaletteRow::folderID(creds.id), "new-cred"}));
    // This equals an existing folder's name apart from case, so no new folder is offered.
    f.model().savePicker().filter().setQuery("credit CARDS");
    EXPECT_EQ(targetIDs(f.model()), QStringList({PaletteRow::folderID(creds.id)}));

    PaletteFixture image;
    image.addImage("img");
    image.show();
    image.model().savePicker().openForSelection();
    // Nothing matches, so the one target left is the offer to create a folder: the prefix "new-"
    // followed by the typed text.
    image.model().savePicker().filter().setQuery("new");
    EXPECT_EQ(targetIDs(image.model()), QStringList({"new-new"}));
}

TEST(PaletteModelSavedTest, SavingAsAKindOrInAFolder) {
    PaletteFixture f;
    const auto item = f.addText("  ann@example.org \n");
    f.show();
    f.model().savePicker().openForSelection();
    f.press("return");  // the suggested kind
    EXPECT_EQ(f.model().status().toast(), QString("Saved to Emails"));
    EXPECT_FALSE(f.model().overlay());
    ASSERT_EQ(f.history().searchSavedItems("").size(), 1u);
    EXPECT_EQ(f.history().searchSavedItems("").front().value, "ann@example.org");
    EXPECT_TRUE(f.history().item(item.id));  // the history item stays

    // Saving the same value again finds the row from the first time: the toast says so and the
    // count stays at one.
    f.model().savePicker().openForSelection();
    f.press("return");
    EXPECT_EQ(f.model().status().toast(), QString("Already in Emails"));
    EXPECT_EQ(f.history().searchSavedItems("").size(), 1u);

    f.model().savePicker().openForSelection();
    // No folder has this name yet, so Return creates it and files the history item there. Unlike
    // saving as a kind, this adds no saved item but sets the item's folderID.
    f.model().savePicker().filter().setQuery("Receipts");
    f.press("return");
    EXPECT_EQ(f.model().status().toast(), QString("Saved to Receipts"));
    f.settle();
    ASSERT_EQ(f.model().search().folders().size(), 1u);
    EXPECT_EQ(f.history().item(item.id)->folderID, f.model().search().folders().front().folder.id);

    f.model().savePicker().openForSelection();
    // An index far past the last target: Return must still close the picker.
    f.model().savePicker().filter().setIndex(40);
    f.press("return");
    EXPECT_FALSE(f.model().overlay());
}

TEST(PaletteModelSavedTest, AnItemSavedAsACredentialReplacesTheHistoryItem) {
    PaletteFixture f;
    const auto secret = f.addText(" hunter2\n");
    f.show();
    f.model().savePicker().openForSelection();
    // Choosing the credential kind does not save at once. It opens the form with the password
    // filled in and the title empty, and no row exists until Ctrl+Return.
    f.model().savePicker().filter().setQuery("credential");
    f.press("return");
    ASSERT_EQ(f.model().overlay(), PaletteOverlay::editSaved);
    // A line copied from a terminal brings its line break: the password is the text trimmed.
    EXPECT_EQ(f.model().savedItems().card().draft()->secret, "hunter2");
    EXPECT_EQ(f.model().savedItems().card().draft()->title, "");
    EXPECT_TRUE(f.history().searchSavedItems("").empty());

    f.press("ctrl+return");
    EXPECT_EQ(f.model().status().toast(), QString("Saved to Credentials"));
    const auto saved = f.history().searchSavedItems("");
    ASSERT_EQ(saved.size(), 1u);
    // The row of a credential carries no value. The password is found in the keyring under the
    // row's id, and the history item it came from is gone, so no readable copy stays behind.
    EXPECT_FALSE(saved.front().value);
    EXPECT_EQ(f.secret(saved.front().id), "hunter2");
    EXPECT_FALSE(f.history().item(secret.id));
}

TEST(PaletteModelSavedTest, APasswordLeftInTheHistoryIsReported) {
    PaletteFixture f;
    const auto item = f.addText("hunter2");
    // Makes removals from the history fail while saved items can still be written. The credential
    // is therefore stored, and the toast has to tell of the copy that stayed instead of reporting
    // a plain success or a failed save.
    f.failWrites("item", "DELETE");
    SavedDraft draft = credentialDraft("hunter2");
    // This link is what makes the commit remove the history item once the credential is saved.
    draft.replacesHistoryItemID = QString::fromStdString(item.id);
    f.model().savedItems().card().setDraft(draft);
    f.model().setOverlay(PaletteOverlay::editSaved);
    f.model().savedItems().commitDraft();
    EXPECT_EQ(f.model().status().toast(),
              QString("Saved to Credentials, but the copy in the history couldn't be removed"));
    EXPECT_TRUE(f.history().item(item.id));
    EXPECT_EQ(f.history().searchSavedItems("").size(), 1u);
    EXPECT_FALSE(f.model().overlay());
}

TEST(PaletteModelSavedTest, WhatTheFormMaySave) {
    // A credential is judged by its secret and the other kinds by their value. The secret is not
    // trimmed, so a single space counts as one, while a value of blanks and a line break counts as
    // empty. A value cannot stand in for a credential's secret.
    const struct {
        SavedKind kind;
        QString value, secret;
        bool may;
    } cases[] = {
        {SavedKind::credential, "", " ", true},
        {SavedKind::credential, "value", "", false},
        {SavedKind::email, "  \n", "", false},
        {SavedKind::snippet, " x ", "", true},
    };
    for (const auto& c : cases) {
        PaletteFixture f;
        // Without a draft there is nothing to commit.
        EXPECT_FALSE(f.model().savedItems().card().canCommit());
        SavedDraft draft;
        draft.kind = c.kind;
        draft.value = c.value;
        draft.secret = c.secret;
        f.model().savedItems().card().setDraft(draft);
        EXPECT_EQ(f.model().savedItems().card().canCommit(), c.may);
    }
}

TEST(PaletteModelSavedTest, ANewDraftComesFromTheSelectionOrTheClipboard) {
    // These palettes have no history item to select, so the clipboard decides. A link is
    // recognised and trimmed; plain words, a text of 3000 characters and an empty clipboard all
    // give an empty email draft.
    const struct {
        std::optional<QString> clipboard;
        SavedKind kind;
        QString value;
    } cases[] = {
        {QString(3000, u'a'), SavedKind::email, ""},
        {" https://example.org/page ", SavedKind::link, "https://example.org/page"},
        {"just words", SavedKind::email, ""},
        {std::nullopt, SavedKind::email, ""},
    };
    for (const auto& c : cases) {
        PaletteFixture f;
        f.show();
        f.desktop.clipboard = c.clipboard;
        f.model().savedItems().startNew();
        EXPECT_EQ(f.model().overlay(), PaletteOverlay::editSaved);
        EXPECT_EQ(f.model().savedItems().card().draft()->kind, c.kind);
        EXPECT_EQ(f.model().savedItems().card().draft()->value, c.value);
    }
    PaletteFixture f;
    // Here a selected history item supplies the draft, and an address without a scheme is still
    // taken for a link.
    f.addText("example.org");
    f.show();
    f.model().savedItems().startNew();
    EXPECT_EQ(f.model().savedItems().card().draft()->kind, SavedKind::link);
    EXPECT_EQ(f.model().savedItems().card().draft()->value, "example.org");
}

TEST(PaletteModelSavedTest, EditingKeepsDatesAndCountsAndSelectsTheNewRow) {
    PaletteFixture f;
    const auto saved = f.addSaved(SavedKind::snippet, "old");
    // Gives the row a use count of one, so that an edit which started the count afresh would show
    // up below.
    f.history().markSavedItemUsed(saved.id, historyDate(f.clock.now()));
    f.show();
    f.model().search().setScope(PaletteScope::saved);
    f.model().savedItems().edit(saved);
    SavedDraft draft = *f.model().savedItems().card().draft();
    // The existingID decides between the two ways to commit: with it the row is updated in place
    // and the toast says "Updated"; without it, as in the fresh draft further down, a new row is
    // inserted.
    EXPECT_EQ(draft.existingID, QString::fromStdString(saved.id));
    draft.value = "new";
    f.model().savedItems().card().setDraft(draft);
    f.model().savedItems().commitDraft();
    EXPECT_EQ(f.model().status().toast(), QString("Updated"));
    const auto stored = f.history().savedItem(saved.id);
    EXPECT_EQ(stored->value, "new");
    EXPECT_EQ(stored->useCount, 1);
    EXPECT_EQ(stored->createdAt, saved.createdAt);

    SavedDraft fresh;
    fresh.kind = SavedKind::snippet;
    fresh.value = "fresh";
    f.model().savedItems().card().setDraft(fresh);
    f.model().setOverlay(PaletteOverlay::editSaved);
    f.model().savedItems().commitDraft();
    EXPECT_EQ(f.model().status().toast(), QString("Saved to Snippets"));
    EXPECT_FALSE(f.model().savedItems().card().draft());
    EXPECT_FALSE(f.model().overlay());
    // The new row's selection is read after settling, once the list has had the time to take the
    // row in.
    f.settle();
    const auto found = f.history().searchSavedItems("fresh");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(f.model().search().selectedID(), PaletteRow::savedID(found.front().id));
}

TEST(PaletteModelSavedTest, ACredentialEditedIntoASnippetLosesItsSecret) {
    PaletteFixture f;
    // commitDraft() works on the card's draft alone, so a test that does not look at the overlay
    // need not open the form.
    f.model().savedItems().card().setDraft(credentialDraft("pw"));
    f.model().savedItems().commitDraft();
    const auto saved = f.history().searchSavedItems("").front();
    ASSERT_EQ(f.secret(saved.id), "pw");
    f.model().savedItems().edit(saved);
    SavedDraft draft = *f.model().savedItems().card().draft();
    // edit() reads the password back from the keyring into the draft.
    EXPECT_EQ(draft.secret, "pw");
    draft.kind = SavedKind::snippet;
    draft.value = "now a snippet";
    f.model().savedItems().card().setDraft(draft);
    f.model().savedItems().commitDraft();
    EXPECT_EQ(f.history().savedItem(saved.id)->kind, SavedKind::snippet);
    // The row keeps its id while its kind changes, so a password left under that id would belong
    // to a snippet. The entry must be gone from the keyring itself.
    EXPECT_FALSE(f.keychain.items.contains({CredentialStore::service, QString::fromStdString(saved.id)}));
}

// The secret store and the history change together: a row that cannot be
// written leaves the store as it was, and a secret is only dropped once the
// row no longer needs it.
TEST(PaletteModelSavedTest, AFailedRowWriteLeavesTheSecretsAsTheyWere) {
    {
        PaletteFixture f;  // a new credential whose row cannot be inserted
        f.failWrites("saved_item", "INSERT");
        f.model().savedItems().card().setDraft(credentialDraft("pw"));
        f.model().setOverlay(PaletteOverlay::editSaved);
        f.model().savedItems().commitDraft();
        // No password may remain for a row that was never written. The form stays open with its
        // draft, so the user can try again.
        EXPECT_TRUE(f.keychain.items.isEmpty());
        EXPECT_TRUE(f.model().status().toast()->startsWith("Couldn't save: "));
        EXPECT_EQ(f.model().overlay(), PaletteOverlay::editSaved);
        EXPECT_TRUE(f.model().savedItems().card().draft());
    }
    {
        PaletteFixture f;  // an existing credential whose row cannot be updated
        f.model().savedItems().card().setDraft(credentialDraft("old"));
        f.model().savedItems().commitDraft();
        const auto saved = f.history().searchSavedItems("").front();
        // Updates fail from here on, after the first commit has stored row and password. The
        // keyring must hold "old" at the end, not the "new" of the failed edit.
        f.failWrites("saved_item", "UPDATE");
        f.model().savedItems().card().setDraft(credentialDraft("new", QString::fromStdString(saved.id)));
        f.model().savedItems().commitDraft();
        EXPECT_EQ(f.secret(saved.id), "old");
        EXPECT_TRUE(f.model().status().toast()->startsWith("Couldn't save: "));
    }
    {
        PaletteFixture f;  // a credential turned snippet whose row cannot be updated
        f.model().savedItems().card().setDraft(credentialDraft("keep"));
        f.model().savedItems().commitDraft();
        const auto saved = f.history().searchSavedItems("").front();
        f.failWrites("saved_item", "UPDATE");
        // Turning the credential into a snippet would drop its password. As the row cannot be
        // changed, it stays a credential and needs "keep" to remain in the keyring.
        SavedDraft draft = credentialDraft("", QString::fromStdString(saved.id));
        draft.kind = SavedKind::snippet;
        draft.value = "snippet";
        f.model().savedItems().card().setDraft(draft);
        f.model().savedItems().commitDraft();
        EXPECT_EQ(f.secret(saved.id), "keep");
        EXPECT_EQ(f.history().savedItem(saved.id)->kind, SavedKind::credential);
    }
    {
        PaletteFixture f;  // a history item turned credential stays when the row fails
        const auto item = f.addText("hunter2");
        // The history item may go only after the credential's row is in. With the insert failing,
        // the item is the one copy of the text, so it has to stay, and the keyring has to end up
        // empty.
        f.failWrites("saved_item", "INSERT");
        SavedDraft draft = credentialDraft("hunter2");
        draft.replacesHistoryItemID = QString::fromStdString(item.id);
        f.model().savedItems().card().setDraft(draft);
        f.model().savedItems().commitDraft();
        EXPECT_TRUE(f.history().item(item.id));
        EXPECT_TRUE(f.keychain.items.isEmpty());
    }
}

// A secret that the store holds but will not give (a locked keyring) could
// not be put back after a failed row write: it is left alone.
TEST(PaletteModelSavedTest, ASecretThatCannotBeReadIsNeverReplaced) {
    // Both rounds expect the same result. The toast names the locked store even when the row write
    // would fail too, so the save is given up on the unreadable password and not on the row.
    for (const bool rowFails : {false, true}) {
        SCOPED_TRACE(rowFails);
        PaletteFixture f;
        f.model().savedItems().card().setDraft(credentialDraft("old"));
        f.model().savedItems().commitDraft();
        const auto saved = f.history().searchSavedItems("").front();
        // Set after the first commit, because a password must already be stored for the edit to
        // find one that it cannot read.
        f.keychain.unreadableServices.insert(CredentialStore::service);
        if (rowFails) f.failWrites("saved_item", "UPDATE");
        f.model().savedItems().card().setDraft(credentialDraft("new", QString::fromStdString(saved.id)));
        f.model().setOverlay(PaletteOverlay::editSaved);
        f.model().savedItems().commitDraft();
        EXPECT_EQ(f.secret(saved.id), "old");
        EXPECT_EQ(f.model().status().toast(), QString("Couldn't save: the store is locked"));
        EXPECT_EQ(f.model().overlay(), PaletteOverlay::editSaved);
    }
}

TEST(PaletteModelSavedTest, ALockedSecretStoreKeepsTheForm) {
    PaletteFixture f;
    // The very first password cannot be stored, so no row is written either: a credential without
    // its password would be of no use. The form stays open with what was entered.
    f.keychain.failingServices.insert(CredentialStore::service);
    f.model().savedItems().card().setDraft(credentialDraft("pw"));
    f.model().setOverlay(PaletteOverlay::editSaved);
    f.model().savedItems().commitDraft();
    EXPECT_EQ(f.model().status().toast(), QString("Couldn't save: the store is locked"));
    EXPECT_TRUE(f.history().searchSavedItems("").empty());
    EXPECT_EQ(f.model().overlay(), PaletteOverlay::editSaved);
}

TEST(PaletteModelSavedTest, PastingSavedValues) {
    PaletteFixture f;
    f.show();  // a hidden palette tells what the keyring answered by a notification
    f.model().savedItems().card().setDraft(credentialDraft("s3cret"));
    f.model().savedItems().commitDraft();
    const auto credential = f.history().searchSavedItems("").front();
    // A credential added straight to the history, with no password in the keyring and no user
    // name, for the two refusals at the end.
    const auto noUser = f.addSaved(SavedKind::credential, "", "Bare");
    // The first flag picks the user name instead of the password, the second picks pasting instead
    // of copying. So this line pastes the password and the next one copies the user name.
    f.model().savedItems().pasteOrCopy(credential, false, true);
    f.model().savedItems().pasteOrCopy(credential, true, false);
    ASSERT_EQ(f.commandNames(), QStringList({"pasteText", "copyText"}));
    const auto& password = std::get<command::PasteText>(f.commands[0]);
    EXPECT_EQ(password.text, "s3cret");
    // A password is sent as concealed and is kept out of the history; a user name is not
    // concealed.
    EXPECT_TRUE(password.concealed);
    EXPECT_FALSE(password.recordInHistory);
    const auto& user = std::get<command::CopyText>(f.commands[1]);
    EXPECT_EQ(user.text, "ann");
    EXPECT_FALSE(user.concealed);
    // Copying counts as a use just as pasting does, hence two uses and two events for one paste
    // and one copy.
    EXPECT_EQ(f.history().savedItem(credential.id)->useCount, 2);
    EXPECT_EQ(f.timeSaved.count(TimeSavedTracker::Event::savedPaste), 2);

    f.model().savedItems().pasteOrCopy(noUser, false, true);
    EXPECT_EQ(f.model().status().toast(), QString("Password not found in your keyring"));
    f.model().savedItems().pasteOrCopy(noUser, true, true);
    EXPECT_EQ(f.model().status().toast(), QString("Nothing to paste"));
    // Neither refusal sent a command, so the two from before are still the only ones.
    EXPECT_EQ(f.commands.size(), 2u);
}

TEST(PaletteModelSavedTest, ARevealedPasswordHidesAgain) {
    PaletteFixture f;
    f.model().savedItems().card().toggleReveal("a");
    // Six seconds into the reveal of "a", "b" takes its place and must get its full time. If the
    // time of "a" ran on, "b" would be hidden four seconds later; instead it is still there after
    // 9.9 seconds and gone at ten.
    f.settle(6);
    f.model().savedItems().card().toggleReveal("b");
    EXPECT_EQ(f.model().savedItems().card().revealedCredentialID(), QString("b"));
    f.settle(9.9);
    EXPECT_EQ(f.model().savedItems().card().revealedCredentialID(), QString("b"));
    f.settle(0.1);
    EXPECT_FALSE(f.model().savedItems().card().revealedCredentialID());
    f.model().savedItems().card().toggleReveal("b");
    // Toggling the same id a second time hides it at once, without waiting for the time to run
    // out.
    f.model().savedItems().card().toggleReveal("b");
    EXPECT_FALSE(f.model().savedItems().card().revealedCredentialID());
}

TEST(PaletteModelSavedTest, DeletingACredentialRemovesRowAndSecret) {
    PaletteFixture f;
    f.model().savedItems().card().setDraft(credentialDraft("pw"));
    f.model().savedItems().commitDraft();
    const auto credential = f.history().searchSavedItems("").front();
    // This only opens the question; row and password go when Return confirms it.
    f.model().savedItems().confirmDelete(credential);
    EXPECT_EQ(f.model().overlay()->confirmRequest()->title, "Delete “Mail”?");
    EXPECT_EQ(f.model().overlay()->confirmRequest()->message,
              "The password is removed from your keyring. This can't be undone.");
    f.press("return");
    EXPECT_FALSE(f.history().savedItem(credential.id));
    EXPECT_TRUE(f.keychain.items.isEmpty());
    EXPECT_EQ(f.model().status().toast(), QString("Deleted"));

    PaletteFixture g;  // the row cannot go: the secret stays with it
    g.model().savedItems().card().setDraft(credentialDraft("pw"));
    g.model().savedItems().commitDraft();
    const auto kept = g.history().searchSavedItems("").front();
    // Deleting the row fails, and the credential must come out whole: row present, password
    // readable, and a toast that reports the failure.
    g.failWrites("saved_item", "DELETE");
    g.model().savedItems().confirmDelete(kept);
    g.press("return");
    EXPECT_TRUE(g.history().savedItem(kept.id));
    EXPECT_EQ(g.secret(kept.id), "pw");
    EXPECT_EQ(g.model().status().toast(), QString("Couldn't delete it"));
}

// A password that the keyring keeps (locked, or refusing to remove it)
// keeps its credential too: deleting it, or editing it into another kind,
// changes nothing, says where the password is, and logs why (never the
// password).
TEST(PaletteModelSavedTest, APasswordTheKeyringKeepsKeepsItsCredential) {
    // Two ways for a keyring to keep a password: it is locked and fails altogether, or it answers
    // but refuses the removal. Each is tried with a deletion and with an edit into a snippet, as
    // both have to remove the password.
    const struct {
        const char* name;
        bool locked;
        const char* kept;
    } keyrings[] = {
        {"locked", true, "your locked keyring keeps the password"},
        {"refusing", false, "your keyring keeps the password"},
    };
    for (const auto& keyring : keyrings) {
        for (const bool deleting : {true, false}) {
            SCOPED_TRACE(std::string(keyring.name) + (deleting ? ", deleting" : ", editing"));
            PaletteFixture f;
            f.model().savedItems().card().setDraft(credentialDraft("hunter2"));
            f.model().savedItems().commitDraft();
            const auto saved = f.history().searchSavedItems("").front();
            if (keyring.locked) {
                f.keychain.failingServices.insert(CredentialStore::service);
                // The locked code is what makes the toast speak of a locked keyring; the other
                // failure, with a different code, gets the plain wording.
                f.keychain.failure = {"The keyring is locked", Keychain::lockedCode};
            } else {
                f.keychain.unremovableServices.insert(CredentialStore::service);
                f.keychain.failure = {"Cannot delete it", 7};
            }
            if (deleting) {
                f.model().savedItems().confirmDelete(saved);
                f.press("return");
                EXPECT_EQ(f.model().status().toast(), QString("Not deleted: ") + keyring.kept);
            } else {
                SavedDraft draft = credentialDraft("", QString::fromStdString(saved.id));
                draft.kind = SavedKind::snippet;
                draft.value = "now a snippet";
                f.model().savedItems().card().setDraft(draft);
                f.model().setOverlay(PaletteOverlay::editSaved);
                f.model().savedItems().commitDraft();
                EXPECT_EQ(f.model().status().toast(), QString("Couldn't save: ") + keyring.kept);
                EXPECT_EQ(f.model().overlay(), PaletteOverlay::editSaved);
                // A refused save has to end the committing state, or the form that stays open
                // could not be saved again.
                EXPECT_FALSE(f.model().savedItems().card().isCommitting());
            }
            ASSERT_TRUE(f.history().savedItem(saved.id));
            EXPECT_EQ(f.history().savedItem(saved.id)->kind, SavedKind::credential);
            EXPECT_EQ(f.secret(saved.id), "hunter2");
            const QStringList warnings = f.log.lines().filter("warning:");
            // The keyring's own message goes to the log exactly once, while the toast carries the
            // palette's wording.
            EXPECT_EQ(warnings.filter(keyring.locked ? "The keyring is locked" : "Cannot delete it").size(),
                      1)
                << warnings.join("\n").toStdString();
            EXPECT_FALSE(f.log.lines().join("\n").contains("hunter2"));
        }
    }
}

// A keyring's unlock prompt takes the focus, and the palette hides: what the
// keyring's answer comes to is told by a desktop notification then, since
// the palette's toast runs out unseen. While the palette shows, the toast
// is all.
TEST(PaletteModelSavedTest, AnAnswerThatComesWhileThePaletteIsHiddenIsNotified) {
    const QString told = "Not deleted: your locked keyring keeps the password";
    for (const bool hidden : {true, false}) {
        SCOPED_TRACE(hidden ? "hidden" : "shown");
        PaletteFixture f;
        f.model().savedItems().card().setDraft(credentialDraft("hunter2"));
        f.model().savedItems().commitDraft();
        const auto saved = f.history().searchSavedItems("").front();
        f.show();
        // Holding the answers leaves a gap between the confirmation and the keyring's reply, in
        // which the palette can be hidden.
        f.keychain.holdAnswers = true;
        f.keychain.failingServices.insert(CredentialStore::service);
        f.keychain.failure = {"The keyring is locked", Keychain::lockedCode};
        f.model().savedItems().confirmDelete(saved);
        EXPECT_TRUE(f.press("return"));
        if (hidden) f.model().setPresented(false);  // the unlock prompt took the focus
        // Cleared just before the answer is delivered, so that the commands counted below come
        // from the answer alone.
        f.commands.clear();
        f.keychain.deliverHeldAnswers();  // the prompt refused
        EXPECT_EQ(f.model().status().toast(), told);
        QStringList notified;
        for (const PaletteCommand& command : f.commands)
            if (const auto* notify = std::get_if<command::Notify>(&command)) notified.append(notify->text);
        // The toast is set in both rounds; the notification is added only when the palette is
        // hidden.
        EXPECT_EQ(notified, hidden ? QStringList{told} : QStringList{});
        EXPECT_TRUE(f.history().savedItem(saved.id));
    }
}

// A deletion or a save that waits for the keyring holds up nothing: the
// palette takes keys meanwhile, a form that waits cannot be saved twice, and
// each finishes when the keyring answers.
TEST(PaletteModelSavedTest, DeletionsAndSavesFinishWhenTheKeyringAnswers) {
    PaletteFixture f;
    // Two history items give the Down key a second row to move to while the deletion is still
    // waiting.
    f.addText("one");
    f.addText("two", 1);
    f.model().savedItems().card().setDraft(credentialDraft("pw"));
    f.model().savedItems().commitDraft();
    const auto credential = f.history().searchSavedItems("").front();
    f.show();
    // Held only from here on, so the credential above was stored at once.
    f.keychain.holdAnswers = true;

    f.model().savedItems().confirmDelete(credential);
    EXPECT_TRUE(f.press("return"));
    // The question closes on Return although nothing has been removed yet. Row and password both
    // stay until the keyring answers, and then go together.
    EXPECT_FALSE(f.model().overlay());
    const auto first = f.model().search().selectedID();
    EXPECT_TRUE(f.press("down"));
    EXPECT_NE(f.model().search().selectedID(), first);
    EXPECT_TRUE(f.history().savedItem(credential.id)) << "gone before its password";
    EXPECT_EQ(f.secret(credential.id), "pw");
    f.keychain.deliverHeldAnswers();
    EXPECT_FALSE(f.history().savedItem(credential.id));
    EXPECT_TRUE(f.keychain.items.isEmpty());
    EXPECT_EQ(f.model().status().toast(), QString("Deleted"));

    f.model().savedItems().card().setDraft(credentialDraft("new"));
    f.model().setOverlay(PaletteOverlay::editSaved);
    EXPECT_TRUE(f.press("ctrl+return"));
    // One answer is pending, the lookup that comes before the write. A second commit during that
    // time must not add another, which the unchanged count shows.
    EXPECT_EQ(f.keychain.heldAnswers(), 1);
    EXPECT_TRUE(f.model().savedItems().card().isCommitting());
    f.model().savedItems().commitDraft();
    EXPECT_EQ(f.keychain.heldAnswers(), 1) << "saved twice";
    // Typed into meanwhile: the lookup's answer finds another draft, and
    // nothing is stored.
    SavedDraft typed = *f.model().savedItems().card().draft();
    typed.title = "Mail, typed";
    f.model().savedItems().card().setDraft(typed);
    f.keychain.deliverHeldAnswers();
    EXPECT_TRUE(f.history().searchSavedItems("").empty());
    EXPECT_FALSE(f.model().savedItems().card().isCommitting());

    // Typed into once the password was on its way: the credential is
    // stored as it was asked, and the form stays with what was typed, as
    // the draft of that credential.
    f.model().savedItems().commitDraft();
    // Saving takes two answers in turn, and delivering them one by one lets the test type between
    // them. A change before the lookup's answer cancels the save; a change after it comes too
    // late, because the write has been requested.
    ASSERT_EQ(f.keychain.heldAnswers(), 1);  // the lookup
    ASSERT_TRUE(f.keychain.deliverNextAnswer());
    ASSERT_EQ(f.keychain.heldAnswers(), 1);  // the write it asked for
    SavedDraft later = *f.model().savedItems().card().draft();
    later.username = "ann, typed";
    f.model().savedItems().card().setDraft(later);
    f.keychain.deliverHeldAnswers();
    const auto stored = f.history().searchSavedItems("");
    ASSERT_EQ(stored.size(), 1u);
    // The title was typed before this commit and is stored; the user name was typed after the
    // lookup and is not, so the row still says "ann".
    EXPECT_EQ(stored.front().title, "Mail, typed");
    EXPECT_EQ(stored.front().username, std::optional<std::string>("ann"));
    EXPECT_EQ(f.secret(stored.front().id), "new");
    EXPECT_EQ(f.model().status().toast(), QString("Saved to Credentials"));
    EXPECT_EQ(f.model().overlay(), PaletteOverlay::editSaved);
    ASSERT_TRUE(f.model().savedItems().card().draft());
    // The open draft now carries the id of the stored row. Saving the later changes will update
    // that credential instead of adding a second one.
    EXPECT_EQ(f.model().savedItems().card().draft()->existingID, QString::fromStdString(stored.front().id));
    EXPECT_EQ(f.model().savedItems().card().draft()->username, "ann, typed");
    EXPECT_TRUE(f.model().savedItems().card().canCommit());
}

TEST(PaletteModelSavedTest, TheSavedItemCardAnnouncesOnlyAChange) {
    PaletteFixture f;
    SavedItemCard& card = f.model().savedItems().card();
    int drafts = 0;
    int reveals = 0;
    QObject::connect(&card, &SavedItemCard::draftChanged, [&] { ++drafts; });
    QObject::connect(&card, &SavedItemCard::revealedCredentialIDChanged, [&] { ++reveals; });
    card.setDraft(credentialDraft("pw"));
    card.setDraft(credentialDraft("pw"));
    EXPECT_EQ(drafts, 1) << "the same draft again is no change";
    card.setDraft(credentialDraft("other"));
    card.setDraft(std::nullopt);
    card.setDraft(std::nullopt);
    // Three changes out of five calls: "pw", "other" and the clearing. The repeated "pw" and the
    // repeated clearing are not announced.
    EXPECT_EQ(drafts, 3);
    EXPECT_EQ(reveals, 0) << "a draft is not a reveal";

    card.toggleReveal("a");
    card.toggleReveal("b");
    // Going from "a" straight to "b" is one change, not a hide followed by a reveal.
    EXPECT_EQ(reveals, 2);
    f.settle(SavedItemCard::revealSeconds);
    EXPECT_EQ(reveals, 3) << "hidden once when the time is up";
    card.toggleReveal("b");
    card.toggleReveal("b");
    f.settle(SavedItemCard::revealSeconds);
    // Two more after the three before: shown and hidden by hand. The time that runs out afterwards
    // finds nothing revealed and announces nothing.
    EXPECT_EQ(reveals, 5) << "a password hidden by hand does not hide again";
    EXPECT_EQ(drafts, 3);
}

// A keyring that has not answered yet (one waiting for its unlock prompt)
// holds up nothing: each flow goes on when the answer comes, and only if
// what the user asked for still stands.
TEST(PaletteModelSavedTest, TheKeyringsAnswersComeLaterAndNothingWaitsForThem) {
    PaletteFixture f;
    f.show();  // a hidden palette tells what the keyring answered by a notification
    f.model().savedItems().card().setDraft(credentialDraft("s3cret"));
    f.model().savedItems().commitDraft();
    const auto credential = f.history().searchSavedItems("").front();
    const QString id = QString::fromStdString(credential.id);
    // Switched on after the credential is stored, so every flow below has a password to wait for.
    f.keychain.holdAnswers = true;

    f.model().savedItems().pasteOrCopy(credential, false, true);
    // The paste command is sent with the answer, not with the request, because it has to carry the
    // password.
    EXPECT_TRUE(f.commands.empty());
    EXPECT_EQ(f.keychain.deliverHeldAnswers(), 1);
    ASSERT_EQ(f.commandNames(), QStringList({"pasteText"}));
    EXPECT_EQ(std::get<command::PasteText>(f.commands[0]).text, "s3cret");

    SavedItemCard& card = f.model().savedItems().card();
    f.model().savedItems().card().toggleReveal(id);
    EXPECT_EQ(f.model().savedItems().card().revealedCredentialID(), id);
    // The id is set at once, so the card can show which credential is being revealed, while the
    // password follows with the answer. The outer optional stays empty until then; the inner one
    // holds the password.
    EXPECT_FALSE(card.revealedSecret());
    f.keychain.deliverHeldAnswers();
    EXPECT_EQ(card.revealedSecret(), std::optional<std::optional<QString>>(QString("s3cret")));
    f.model().savedItems().card().toggleReveal(id);
    EXPECT_FALSE(card.revealedSecret());
    // Revealed and hidden again before the answer arrives, which must then be dropped.
    f.model().savedItems().card().toggleReveal(id);
    f.model().savedItems().card().toggleReveal(id);
    f.keychain.deliverHeldAnswers();
    EXPECT_FALSE(card.revealedSecret()) << "an answer for a reveal that ended shows nothing";

    f.model().savedItems().edit(credential);
    EXPECT_EQ(f.model().overlay(), PaletteOverlay::editSaved);
    // The form opens without waiting, with an empty secret that the answer fills in.
    EXPECT_EQ(f.model().savedItems().card().draft()->secret, "");
    f.keychain.deliverHeldAnswers();
    EXPECT_EQ(f.model().savedItems().card().draft()->secret, "s3cret");

    f.model().savedItems().edit(credential);
    SavedDraft typed = *f.model().savedItems().card().draft();
    // The draft changes before the answer comes, so the stored password must not overwrite it.
    typed.secret = "typed";
    f.model().savedItems().card().setDraft(typed);
    f.keychain.deliverHeldAnswers();
    EXPECT_EQ(f.model().savedItems().card().draft()->secret, "typed") << "what the user typed stays";

    f.model().savedItems().commitDraft();
    // The commit has only been requested: the keyring keeps the old password until its answers are
    // delivered.
    EXPECT_EQ(f.secret(credential.id), "s3cret");
    f.keychain.deliverHeldAnswers();
    EXPECT_EQ(f.secret(credential.id), "typed");
    EXPECT_EQ(f.model().status().toast(), QString("Updated"));

    f.model().savedItems().card().setDraft(credentialDraft("left"));
    f.model().setOverlay(PaletteOverlay::editSaved);
    f.model().savedItems().commitDraft();
    // The form is left while the save waits. The one row counted at the end is the credential from
    // the start of the test.
    f.model().savedItems().card().setDraft(std::nullopt);
    f.model().setOverlay(std::nullopt);
    f.keychain.deliverHeldAnswers();
    EXPECT_EQ(f.history().searchSavedItems("").size(), 1u) << "a form left before the answer stores nothing";
}

TEST(PaletteModelSavedTest, PastingAPasswordSaysWhyItCannot) {
    // The toast follows the error's code and not its message: two different messages with the
    // locked code give the same text, and another code gives the general one. The last case has no
    // error at all, just no password under that id.
    const struct {
        const char* name;
        std::optional<PlatformError> failure;
        const char* toast;
    } cases[] = {
        {"locked", PlatformError{"The keyring is locked", Keychain::lockedCode}, "Your keyring is locked"},
        {"unlock declined", PlatformError{"User denied access", Keychain::lockedCode},
         "Your keyring is locked"},
        {"no keyring", PlatformError{"No keychain service available", 5}, "Couldn't read your keyring"},
        {"missing", std::nullopt, "Password not found in your keyring"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PaletteFixture f;
        f.show();  // a hidden palette tells what the keyring answered by a notification
        f.model().savedItems().card().setDraft(credentialDraft("s3cret"));
        f.model().savedItems().commitDraft();
        const auto credential = f.history().searchSavedItems("").front();
        if (c.failure) {
            f.keychain.failure = *c.failure;
            f.keychain.unreadableServices.insert(CredentialStore::service);
        } else {
            // Empties the keyring but leaves the row, so the lookup succeeds and finds nothing.
            f.keychain.items.clear();
        }
        f.model().savedItems().pasteOrCopy(credential, false, true);
        EXPECT_EQ(f.model().status().toast(), QString(c.toast));
        // Whatever the reason, no paste may be sent without a password.
        EXPECT_TRUE(f.commands.empty());
    }
}
