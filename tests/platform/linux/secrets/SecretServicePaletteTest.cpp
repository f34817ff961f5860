#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>

#include "StoppedAtCall.h"
#include "TestKeyring.h"
#include "platform/linux/SecretServiceKeychain.h"
#include "support/qt/KeychainAnswers.h"
#include "support/qt/PaletteFixture.h"

using namespace palettetest;
using marrowdeck::SavedKind;
using testsupport::readNow;

namespace {

// What the palette may take while the keyring has not answered: far less
// than the keyring's own time-outs (25 s), which a call that waited for a
// stopped keyring would take.
constexpr qint64 promptMs = 2000;

class SecretServicePaletteTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!testkeyring::start()) GTEST_SKIP() << "no session bus or keyring daemon";
    }

    // Lets the event loop run until the condition holds.
    template <typename Condition>
    static bool waitFor(Condition condition) {
        const QDeadlineTimer deadline(testsupport::promptDeadlineMs);
        while (!condition() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        return condition();
    }

    // A credential saved through the form, while the keyring is unlocked.
    static marrowdeck::SavedItem saveCredential(PaletteFixture& f, const QString& secret) {
        f.model().savedItems().card().setDraft(credentialDraft(secret));
        f.model().setOverlay(PaletteOverlay::editSaved);
        f.model().savedItems().commitDraft();
        EXPECT_TRUE(waitFor([&] { return !f.model().overlay(); })) << "the form never finished";
        return f.history().searchSavedItems("").front();
    }

    // Waits until the keyring's call has timed out: the palette has told
    // the user something, or the wait for the keyring's answer is logged.
    static bool waitForTheTimeOut(PaletteFixture& f) {
        const std::optional<QString> before = f.model().status().toast();
        return waitFor([&] {
            return f.model().status().toast() != before ||
                   !f.log.lines().filter("the keyring gave no answer").isEmpty();
        });
    }

    // The desktop notifications the palette asked for.
    static QStringList notified(const PaletteFixture& f) {
        QStringList texts;
        for (const PaletteCommand& command : f.commands)
            if (const auto* notify = std::get_if<command::Notify>(&command)) texts.append(notify->text);
        return texts;
    }

    // The secret as the keyring holds it now (the keyring unlocked).
    QByteArray stored(const marrowdeck::SavedItem& item) {
        const auto read =
            readNow(keychain, stashwell::CredentialStore::service, QString::fromStdString(item.id));
        return read.ok() && *read ? **read : QByteArray("(none)");
    }

    stashwell::SecretServiceKeychain keychain;
};

}  // namespace

// Deleting a credential while the keyring is locked and does not answer:
// the palette takes keys meanwhile, and when the keyring answers without
// unlocking, the credential and its password both stay, and the user hears
// where the password is. Unlocked, the same deletion removes both.
TEST_F(SecretServicePaletteTest, ADeletionWaitsForNothingAndKeepsWhatALockedKeyringKeeps) {
    PaletteFixture f(keychain);
    f.addText("one");
    f.addText("two", 1);
    const marrowdeck::SavedItem credential = saveCredential(f, "hunter2");
    ASSERT_EQ(stored(credential), "hunter2");
    f.show();
    {
        testkeyring::NoPrompter noPrompter;
        ASSERT_TRUE(noPrompter.held());
        ASSERT_TRUE(testkeyring::lock());
        testkeyring::Stopped stopped;
        ASSERT_TRUE(stopped.stopped());

        f.model().savedItems().confirmDelete(credential);
        QElapsedTimer clock;
        clock.start();
        EXPECT_TRUE(f.press("return"));
        EXPECT_LT(clock.elapsed(), promptMs) << "the deletion waited for the keyring";
        EXPECT_FALSE(f.model().overlay());
        // A key typed meanwhile is taken at once.
        const auto before = f.model().search().selectedID();
        clock.restart();
        EXPECT_TRUE(f.press("down"));
        EXPECT_LT(clock.elapsed(), promptMs);
        EXPECT_NE(f.model().search().selectedID(), before);
        EXPECT_NE(f.model().status().toast(), QString("Deleted"));

        stopped.resume();
        ASSERT_TRUE(waitFor([&] { return f.model().status().toast() != QString("Saved to Credentials"); }));
        EXPECT_EQ(f.model().status().toast(), QString("Not deleted: your locked keyring keeps the password"));
        EXPECT_TRUE(f.history().savedItem(credential.id)) << "the credential went, its password stayed";
        EXPECT_EQ(f.log.lines().filter("a saved credential stays as it is").size(), 1)
            << f.log.lines().join("\n").toStdString();
        EXPECT_FALSE(f.log.lines().join("\n").contains("hunter2"));
        ASSERT_TRUE(testkeyring::unlockWithPassword());
    }
    EXPECT_EQ(stored(credential), "hunter2");

    f.model().savedItems().confirmDelete(credential);
    EXPECT_TRUE(f.press("return"));
    ASSERT_TRUE(waitFor([&] { return f.model().status().toast() == QString("Deleted"); }))
        << f.model().status().toast().value_or("(no toast)").toStdString();
    EXPECT_FALSE(f.history().savedItem(credential.id));
    EXPECT_EQ(stored(credential), "(none)");
}

// A credential edited into another kind while the keyring stays locked
// stays a credential with its password, and the form stays open.
TEST_F(SecretServicePaletteTest, AnEditIntoAnotherKindKeepsTheCredentialWhileTheKeyringStaysLocked) {
    PaletteFixture f(keychain);
    const marrowdeck::SavedItem credential = saveCredential(f, "hunter3");
    {
        testkeyring::NoPrompter noPrompter;
        ASSERT_TRUE(testkeyring::lock());
        SavedDraft draft = credentialDraft("", QString::fromStdString(credential.id));
        draft.kind = SavedKind::snippet;
        draft.value = "now a snippet";
        f.model().savedItems().card().setDraft(draft);
        f.model().setOverlay(PaletteOverlay::editSaved);
        f.model().savedItems().commitDraft();
        ASSERT_TRUE(waitFor([&] { return !f.model().savedItems().card().isCommitting(); }));
        EXPECT_EQ(f.model().status().toast(),
                  QString("Couldn't save: your locked keyring keeps the password"));
        EXPECT_EQ(f.model().overlay(), PaletteOverlay::editSaved);
        EXPECT_EQ(f.history().savedItem(credential.id)->kind, SavedKind::credential);
        ASSERT_TRUE(testkeyring::unlockWithPassword());
    }
    EXPECT_EQ(stored(credential), "hunter3");

    f.model().savedItems().commitDraft();  // unlocked: the password goes, then the row changes
    ASSERT_TRUE(waitFor([&] { return !f.model().overlay(); }));
    EXPECT_EQ(f.model().status().toast(), QString("Updated"));
    EXPECT_EQ(f.history().savedItem(credential.id)->kind, SavedKind::snippet);
    EXPECT_EQ(stored(credential), "(none)");
}

// Saving while the keyring does not answer: the call returns at once, the
// form stays open and cannot be saved twice, and it finishes once the
// keyring answers. A locked keyring that is not unlocked refuses the save,
// and the form stays as it was.
TEST_F(SecretServicePaletteTest, TheFormFinishesWhenTheKeyringAnswers) {
    PaletteFixture f(keychain);
    {
        testkeyring::Stopped stopped;
        ASSERT_TRUE(stopped.stopped());
        f.model().savedItems().card().setDraft(credentialDraft("s3cret"));
        f.model().setOverlay(PaletteOverlay::editSaved);
        QElapsedTimer clock;
        clock.start();
        EXPECT_TRUE(f.press("ctrl+return"));
        EXPECT_LT(clock.elapsed(), promptMs) << "the save waited for the keyring";
        EXPECT_EQ(f.model().overlay(), PaletteOverlay::editSaved);
        EXPECT_TRUE(f.model().savedItems().card().isCommitting());
        EXPECT_FALSE(f.model().savedItems().card().canCommit()) << "no second save while the first waits";
        stopped.resume();
        ASSERT_TRUE(waitFor([&] { return !f.model().overlay(); }));
    }
    EXPECT_EQ(f.model().status().toast(), QString("Saved to Credentials"));
    ASSERT_EQ(f.history().searchSavedItems("").size(), 1u);
    EXPECT_EQ(stored(f.history().searchSavedItems("").front()), "s3cret");

    testkeyring::NoPrompter noPrompter;
    ASSERT_TRUE(testkeyring::lock());
    f.model().savedItems().card().setDraft(credentialDraft("other"));
    f.model().setOverlay(PaletteOverlay::editSaved);
    f.model().savedItems().commitDraft();
    ASSERT_TRUE(waitFor([&] { return !f.model().savedItems().card().isCommitting(); }));
    EXPECT_TRUE(f.model().status().toast()->startsWith("Couldn't save: "))
        << f.model().status().toast()->toStdString();
    EXPECT_EQ(f.model().overlay(), PaletteOverlay::editSaved);
    EXPECT_EQ(f.model().savedItems().card().draft(), credentialDraft("other"));
    EXPECT_EQ(f.history().searchSavedItems("").size(), 1u);
    ASSERT_TRUE(testkeyring::unlockWithPassword());
}

// A keyring that hangs as a new credential's password goes in: libsecret
// gives up on its call after 25 s, but the keyring takes the password once
// it goes on. The save is no failure then: it finishes once the keyring
// answers again, with what the keyring holds, and the credential is saved
// with its password.
TEST_F(SecretServicePaletteTest, ASaveTheKeyringCarriesOutAfterItsTimeOutIsSaved) {
    PaletteFixture f(keychain);
    f.show();
    f.model().savedItems().card().setDraft(credentialDraft("late secret"));
    f.model().setOverlay(PaletteOverlay::editSaved);
    testkeyring::StoppedAtCall stopped("CreateItem");
    f.model().savedItems().commitDraft();
    ASSERT_TRUE(waitForTheTimeOut(f));
    ASSERT_TRUE(stopped.stopped()) << "the keyring never got the password";
    EXPECT_NE(f.model().status().toast(), QString("Couldn't save: Timeout was reached"));
    stopped.resume();

    ASSERT_TRUE(waitFor([&] { return !f.model().savedItems().card().isCommitting(); }));
    EXPECT_EQ(f.model().status().toast(), QString("Saved to Credentials"));
    const auto saved = f.history().searchSavedItems("");
    ASSERT_EQ(saved.size(), 1u) << "the keyring holds a password that no saved item shows";
    EXPECT_EQ(stored(saved.front()), "late secret");
    EXPECT_FALSE(f.log.lines().join("\n").contains("late secret"));
}

// A keyring that hangs as a credential's password is deleted, while the
// palette is hidden: libsecret gives up on its call after 25 s, but the
// keyring deletes the password once it goes on. The deletion is no failure
// then: the credential goes too, and a notification says so.
TEST_F(SecretServicePaletteTest, ADeletionTheKeyringCarriesOutAfterItsTimeOutIsDone) {
    PaletteFixture f(keychain);
    const marrowdeck::SavedItem credential = saveCredential(f, "hunter4");
    ASSERT_EQ(stored(credential), "hunter4");
    f.show();
    f.model().savedItems().confirmDelete(credential);
    testkeyring::StoppedAtCall stopped("Delete");
    EXPECT_TRUE(f.press("return"));
    f.model().setPresented(false);  // the palette hides meanwhile
    f.commands.clear();
    ASSERT_TRUE(waitForTheTimeOut(f));
    ASSERT_TRUE(stopped.stopped()) << "the keyring was never asked to delete";
    stopped.resume();

    ASSERT_TRUE(waitFor([&] { return !f.history().savedItem(credential.id); }))
        << "the credential stayed without its password: "
        << f.model().status().toast().value_or("(no toast)").toStdString();
    EXPECT_EQ(stored(credential), "(none)");
    EXPECT_EQ(f.model().status().toast(), QString("Deleted"));
    EXPECT_EQ(notified(f), QStringList{"Deleted"});
}
