/*
 * Checks the pane that shows a saved item: what it displays for each kind, how a password is
 * revealed and hidden again, and that its dates follow the model's clock. The pane is built over
 * the model's search, card and clock, so selecting a row in the search is what changes it. Which
 * password is revealed is kept by the card and not by the pane, so a reveal can outlast a change
 * of selection. New items are added straight to the store, and the search has to be reloaded
 * before it can select them.
 */
#include <QLabel>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "platform/Symbols.h"
#include "support/qt/PaletteFixture.h"
#include "views/detail/SavedItemDetail.h"
#include "views/kit/Theme.h"

namespace palettetest {
namespace {

using marrowdeck::SavedKind;

// A pane of its own over a palette model that searches the saved items. It starts without a
// selected item.
struct DetailFixture {
    DetailFixture() {
        f.model().search().setScope(PaletteScope::saved);
        detail.resize(420, 420);
        detail.show();
    }
    // Selects the saved item's row; the pane follows at once.
    void select(const marrowdeck::SavedItem& saved) {
        // The reload comes first: an item added since the last one has no row yet, and there would
        // be nothing to select.
        f.model().search().reload(false);
        f.model().search().select(PaletteRow::savedID(saved.id));
    }
    // The name and the type must both match: findChild() gives null otherwise, and the callers use
    // the result at once.
    template <class T = QWidget>
    T* child(const char* name) {
        return detail.findChild<T*>(QString::fromLatin1(name));
    }
    QString text(const char* name) { return child<QLabel>(name)->text(); }
    bool shows(const char* name) { return child(name)->isVisibleTo(&detail); }
    // Works as a switch: a second click hides the password again.
    void reveal() { QTest::mouseClick(child<QToolButton>("reveal"), Qt::LeftButton); }

    // Declared before the pane, which is built from its parts and has to be destroyed first.
    PaletteFixture f;
    SavedItemDetail detail{f.model().search(), f.model().savedItems().card(), f.clock};
};

TEST(SavedItemDetailTest, ShowsEachKindWithItsContent) {
    // An empty shown title marks an item saved without a title, where only displayTitle() is
    // compared. A snippet with an empty value has no value box, and a credential shows its own box
    // instead.
    const struct {
        SavedKind kind;
        std::string value, title;
        std::optional<std::string> username;
        QString shownTitle, kindTitle;
        bool credentialBox, valueBox;
    } cases[] = {
        {SavedKind::email, "ann@example.org", "Work", {}, "Work", "Email", false, true},
        {SavedKind::link, "https://a.example/x", "", {}, "", "Link", false, true},
        {SavedKind::snippet, "Kind regards,\nAnn", "Sign-off", {}, "Sign-off", "Snippet", false, true},
        {SavedKind::snippet, "", "Empty", {}, "Empty", "Snippet", false, false},
        {SavedKind::credential, "", "Google", std::string("ann"), "Google", "Credential", true, false},
    };
    for (const auto& c : cases) {
        DetailFixture t;
        const auto saved = t.f.addSaved(c.kind, c.value, c.title, c.username);
        t.select(saved);
        // The ids are made at run time, so this names the item but not its place in the table.
        SCOPED_TRACE(saved.id);
        if (!c.shownTitle.isEmpty()) {
            EXPECT_EQ(t.text("title"), c.shownTitle);
        }
        // Checked for every case, the link without a title included: the pane must use the item's
        // own choice of title.
        EXPECT_EQ(t.text("title"), QString::fromStdString(saved.displayTitle()));
        EXPECT_EQ(t.text("kindTitle"), c.kindTitle);
        EXPECT_EQ(t.shows("credentialBox"), c.credentialBox);
        // The note about the keyring comes and goes with the credential box.
        EXPECT_EQ(t.shows("keyringNote"), c.credentialBox);
        EXPECT_EQ(t.shows("valueBox"), c.valueBox);
        if (c.valueBox) {
            EXPECT_EQ(t.text("value"), QString::fromStdString(c.value));
            EXPECT_EQ(t.child<QLabel>("value")->textFormat(), Qt::PlainText);  // links are not live
        }
        EXPECT_FALSE(t.text("added").isEmpty());
    }
}

TEST(SavedItemDetailTest, UsedCountsOnceOrTimes) {
    // Zero gives no text at all, and the label is hidden for it instead of saying "0 times".
    EXPECT_EQ(SavedItemDetail::usedText(0), std::nullopt);
    EXPECT_EQ(SavedItemDetail::usedText(1), QString("Once"));
    EXPECT_EQ(SavedItemDetail::usedText(3), QString("3 times"));

    DetailFixture t;
    const auto saved = t.f.addSaved(SavedKind::snippet, "hi");
    t.select(saved);
    EXPECT_FALSE(t.shows("used"));
    t.f.model().savedItems().pasteOrCopy(saved, false, false);
    t.f.model().savedItems().pasteOrCopy(saved, false, false);
    t.f.model().savedItems().pasteOrCopy(saved, false, false);
    // The uses are counted in the store, while the pane shows the item as last loaded. The count
    // of 3 therefore appears only after the pending work is done and the search has reloaded.
    t.f.settle();
    t.f.model().search().reload(false);
    EXPECT_TRUE(t.shows("used"));
    EXPECT_EQ(t.text("used"), "3 times");
}

TEST(SavedItemDetailTest, RevealsThePasswordUnselectableAndForgetsIt) {
    DetailFixture t;
    const auto saved = t.f.addSaved(SavedKind::credential, "", "Mail", std::string("ann"));
    t.f.setSecret(saved.id, " s3cret ");
    t.select(saved);
    // The same label serves all through the test, so the pointer is kept: revealing changes its
    // text and does not replace it.
    auto* password = t.child<QLabel>("password");
    EXPECT_EQ(password->text(), SavedItemDetail::hiddenPassword);
    // Always ten bullets, so the length gives nothing away: the password here has eight
    // characters, counting its two spaces.
    EXPECT_EQ(password->text(), QString(10, QChar(0x2022)));
    EXPECT_EQ(t.text("username"), "ann");
    EXPECT_EQ(t.child<QToolButton>("reveal")->toolTip(), "Show for 10 seconds");
    EXPECT_EQ(t.child<QToolButton>("reveal")->accessibleName(), "Show password");

    t.reveal();
    // The card remembers whose password is revealed by the item's id, and the pane compares that
    // with the item it shows.
    EXPECT_EQ(t.f.model().savedItems().card().revealedCredentialID(), QString::fromStdString(saved.id));
    EXPECT_EQ(password->text(), " s3cret ");
    // Not selectable: it never reaches the PRIMARY selection.
    EXPECT_EQ(password->textInteractionFlags(), Qt::NoTextInteraction);
    EXPECT_EQ(password->textFormat(), Qt::PlainText);
    EXPECT_EQ(t.child<QToolButton>("reveal")->accessibleName(), "Hide password");

    // Read once: a change in the store while revealed is not read again.
    t.f.setSecret(saved.id, "changed");
    // The reload makes the pane take up the item again, which would bring in the new password if
    // the pane read the store each time it drew.
    t.f.model().search().reload(false);
    EXPECT_EQ(password->text(), " s3cret ");

    // The model's timer ends the reveal.
    t.f.settle(SavedItemCard::revealSeconds);
    EXPECT_FALSE(t.f.model().savedItems().card().revealedCredentialID());
    EXPECT_EQ(password->text(), SavedItemDetail::hiddenPassword);
    // A new reveal reads the store again and finds the password changed above.
    t.reveal();
    EXPECT_EQ(password->text(), "changed");
    t.reveal();  // twice: hidden at once
    EXPECT_EQ(password->text(), SavedItemDetail::hiddenPassword);

    // Copying goes through the model's concealed copy.
    t.f.model().copySelected();
    // Stops here unless the copy is the only command: back() needs one, and std::get throws if it
    // holds another type.
    ASSERT_EQ(t.f.commandNames(), QStringList({"copyText"}));
    const auto& copy = std::get<command::CopyText>(t.f.commands.back());
    // Concealed and kept out of the history, so the copied password does not become an item of its
    // own.
    EXPECT_TRUE(copy.concealed);
    EXPECT_FALSE(copy.recordInHistory);
}

// The keyring may take its time (an unlock prompt): the reveal button turns
// at once, the bullets stay until the password comes.
TEST(SavedItemDetailTest, ThePasswordShowsWhenTheKeyringAnswers) {
    DetailFixture t;
    const auto saved = t.f.addSaved(SavedKind::credential, "", "Mail", std::string("ann"));
    t.f.setSecret(saved.id, "s3cret");
    t.select(saved);
    // From here the keychain keeps its answers back until deliverHeldAnswers(), which stands for a
    // slow unlock.
    t.f.keychain.holdAnswers = true;
    t.reveal();
    // The button follows the request and the label follows the answer, so for a while the two
    // differ.
    EXPECT_EQ(t.child<QToolButton>("reveal")->accessibleName(), "Hide password");
    EXPECT_EQ(t.text("password"), SavedItemDetail::hiddenPassword);
    t.f.keychain.deliverHeldAnswers();
    EXPECT_EQ(t.text("password"), "s3cret");
}

TEST(SavedItemDetailTest, CredentialEdgeCases) {
    DetailFixture t;
    // No password is stored for this one and it has no username, so the pane shows a dash for the
    // name and, once asked, a message in place of the password.
    const auto missing = t.f.addSaved(SavedKind::credential, "", "Gone");
    const auto other = t.f.addSaved(SavedKind::credential, "", "Other", std::string("bob"));
    t.f.setSecret(other.id, "pw");
    t.select(missing);
    EXPECT_EQ(t.text("username"), "—");
    EXPECT_EQ(t.text("password"), SavedItemDetail::hiddenPassword);
    t.reveal();
    EXPECT_EQ(t.text("password"), "Not found in your keyring");

    // Revealing another hides the first.
    t.select(other);
    EXPECT_EQ(t.text("password"), SavedItemDetail::hiddenPassword);
    t.reveal();
    EXPECT_EQ(t.text("password"), "pw");
    // The message is gone as well: revealing the other item ended this one's reveal, so it is back
    // to bullets.
    t.select(missing);
    EXPECT_EQ(t.text("password"), SavedItemDetail::hiddenPassword);
    // Back within the ten seconds: still shown, and hidden when they end.
    t.f.settle(4);
    t.select(other);
    EXPECT_EQ(t.text("password"), "pw");
    // 4 and 6 seconds make up the ten. Had the return to the item started the time afresh, the
    // password would still be shown here.
    t.f.settle(6);
    EXPECT_EQ(t.text("password"), SavedItemDetail::hiddenPassword);
}

TEST(SavedItemDetailTest, TheValueBoxIsARoundedFaintFillInBothAppearances) {
    for (bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        PaletteFixture f;
        f.model().search().setScope(PaletteScope::saved);
        QWidget host;
        QPalette palette = host.palette();
        // Gives the host the panel's own colour for each appearance, so the pane is drawn on the
        // background it has in the palette.
        palette.setColor(QPalette::Window, Theme::forDark(dark).solidPanel());
        host.setPalette(palette);
        host.resize(430, 400);
        // The host owns the pane and is declared after the fixture, so both are gone before the
        // model is.
        auto* detail = new SavedItemDetail(f.model().search(), f.model().savedItems().card(), f.clock, &host);
        detail->resize(host.size());
        host.show();
        const auto saved = f.addSaved(SavedKind::snippet, "Kind regards,\nAnn", "Sign-off");
        f.model().search().reload(false);
        f.model().search().select(PaletteRow::savedID(saved.id));
        // Lets the layout run, as the box has no final size before it.
        QCoreApplication::processEvents();
        auto* box = detail->findChild<QWidget*>("valueBox");
        ASSERT_TRUE(box && box->isVisible());
        EXPECT_FALSE(detail->findChild<QLabel*>("value")->autoFillBackground());
        // Nothing opaque over the box: its corner stays clear, its middle faint.
        QImage image(box->size(), QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels, and the alpha values below mean something only if
        // it starts out clear.
        image.fill(Qt::transparent);
        // DrawChildren alone leaves out the window background, so what lands in the image was
        // painted by the box and its children.
        box->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);
        // Taken 20 pixels from the right edge at half the height. The limit is 40 out of 255,
        // about 16 % opacity.
        EXPECT_LT(image.pixelColor(image.width() - 20, image.height() / 2).alpha(), 40);
    }
}

TEST(SavedItemDetailTest, TheAddedDateCountsFromTheModelsClock) {
    DetailFixture t;
    const auto saved = t.f.addSaved(SavedKind::link, "https://a.example");
    t.select(saved);
    // The model's clock says a day in March 2026, whatever the wall clock says.
    const QDateTime created = t.f.clock.now();
    // The clock has not moved since the item was added, so its present time is also the time of
    // creation.
    EXPECT_EQ(t.text("added"), Theme::dateTime(created, t.f.clock.now()));
    EXPECT_TRUE(t.text("added").startsWith("Today at ")) << t.text("added").toStdString();
    // At 9:05:07 the text looked for would be ":05:07", which appears only if seconds are shown.
    EXPECT_FALSE(t.text("added").contains(created.toString(":mm:ss"))) << "no seconds";
}

TEST(SavedItemDetailTest, ShowsNothingWithoutASavedRow) {
    DetailFixture t;
    EXPECT_FALSE(t.shows("content"));
    const auto saved = t.f.addSaved(SavedKind::link, "https://a.example");
    t.select(saved);
    EXPECT_TRUE(t.shows("content"));
    // A pinned item stays whatever the selection.
    SavedItemDetail pinned(t.f.model().search(), t.f.model().savedItems().card(), t.f.clock);
    // This pane gets its item directly. The selection is still on the link, and neither that nor
    // the reload below may replace the email.
    pinned.setSaved(t.f.addSaved(SavedKind::email, "x@example.org"));
    t.f.model().search().reload(false);
    EXPECT_EQ(pinned.saved()->value, "x@example.org");
}

TEST(SavedItemDetailTest, TheSymbolsItDrawsExist) {
    // Symbols are named by plain strings, so a wrong name shows up only when it is looked up.
    for (const char* name : {"envelope.fill", "link", "key.fill", "text.quote", "eye", "eye.slash",
                             "lock.fill", "doc.on.clipboard", "chevron.left", "exclamationmark.triangle.fill",
                             "checkmark.circle.fill", "textformat"})
        EXPECT_TRUE(symbols::exists(name)) << name;
    // Runs over all the actions, so a new one is covered without a change here. The symbol is
    // converted with its explicit length and need not end in a null character.
    for (const marrowdeck::LocalAction action : marrowdeck::LocalAction::allCases())
        EXPECT_TRUE(
            symbols::exists(QString::fromUtf8(action.symbol().data(), qsizetype(action.symbol().size()))))
            << action.rawValue();
}

}  // namespace
}  // namespace palettetest
