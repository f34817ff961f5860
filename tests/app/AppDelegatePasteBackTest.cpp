/*
 * Follows a paste command from the panel to the application that was in front before it. The text
 * or image goes on the pasteboard first; then, if auto-paste is on and accessibility is trusted,
 * the remembered application is activated and a paste key is posted a moment later. Otherwise a
 * toast tells the user and the panel hides after a delay. A terminal gets a quoted file path in
 * place of an image, and the image returns to the pasteboard afterwards. Tests step through these
 * delays with settle, so the order of settles and checks matters.
 */
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QRegularExpression>

#include "ShellFixture.h"
#include "platform/Pasteboard.h"

using namespace stashwell;
using testsupport::ShellFixture;

namespace {

struct Shell : ShellFixture {
    // Trust and auto-paste are set before launch, so the delegate starts up with them already in
    // place.
    explicit Shell(bool trusted = true, bool autoPaste = true) {
        fake.accessibility->trusted = trusted;
        prefs.set(pref::autoPaste, autoPaste);
        EXPECT_TRUE(launch());
    }
    // The application in front when the panel shows is the one a paste goes back to, so it has to
    // be set before show().
    void showOver(const RunningApplication& app) {
        fake.workspace->front = app;
        panel().show();
    }
};

const RunningApplication editor{101, "org.gnome.TextEditor", "Text Editor", "gnome-text-editor", 1};
const RunningApplication terminal{202, "org.gnome.Terminal", "Terminal", "gnome-terminal-server", 2};

}  // namespace

TEST(AppDelegatePasteBackTest, WithoutAutoPasteOrTrustTheUserIsToldAndNothingIsPosted) {
    struct Case {
        bool trusted, autoPaste;
        const char* toast;
        double hideAfter;
        const char* reason;
    };
    const Case cases[] = {
        {true, false, "Copied — press Ctrl+V to paste", 0.6, "[panel] hide reason=copy-only paste"},
        {false, true, "Copied — allow Accessibility to paste automatically", 1.4, "[panel] hide reason=paste without AX"},
    };
    for (const Case& c : cases) {
        Shell f(c.trusted, c.autoPaste);
        f.showOver(editor);
        f.send(command::PasteText{"x", false, false});
        EXPECT_EQ(f.model().toast(), QString(c.toast));
        // Checks both sides of the delay: for 0.6 the panel is still up at 0.55 and gone at 0.75,
        // for 1.4 it is up at 1.35 and gone at 1.55.
        f.settle(c.hideAfter - 0.05);
        EXPECT_TRUE(f.panel().isVisible());
        f.settle(0.2);
        EXPECT_FALSE(f.panel().isVisible());
        EXPECT_EQ(f.log.count(c.reason), 1);
        EXPECT_TRUE(f.fake.keySynthesizer->posted.isEmpty());
        EXPECT_TRUE(f.fake.workspace->activated.isEmpty());
        // Even when no key is posted the text is on the pasteboard, which is what lets the user
        // paste it by hand.
        EXPECT_EQ(f.pasteboard.text(), QString("x"));
    }
}

TEST(AppDelegatePasteBackTest, PasteActivatesThePreviousApplicationAndArmsUndoForIt) {
    Shell f;
    f.showOver(editor);
    // The front application changes after the panel was shown, so activating the editor proves
    // that the target was remembered and not looked up at paste time.
    f.fake.workspace->front = RunningApplication{1, "stashwell", "Stashwell", "stashwell", 9};  // our panel in front
    f.send(command::PasteText{"pasted", false, false});
    f.settle(0.1);
    ASSERT_EQ(f.fake.workspace->activated.size(), 1);
    EXPECT_EQ(f.fake.workspace->activated[0], editor);
    // Activation comes before the key: it is checked at 0.1 seconds, and the key press must be out
    // by 0.18.
    f.settle(0.08);
    EXPECT_EQ(f.fake.keySynthesizer->posted.size(), 1);
    ASSERT_TRUE(f.delegate->pasteUndo().plan);
    EXPECT_EQ(f.delegate->pasteUndo().plan->application, editor);
}

TEST(AppDelegatePasteBackTest, NoRememberedApplicationPastesIntoTheFrontOne) {
    Shell f;
    // With nothing in front when the panel shows there is no application to remember, so the paste
    // falls back to whatever is in front when the command arrives.
    f.fake.workspace->front.reset();
    f.panel().show();
    f.fake.workspace->front = editor;
    f.send(command::PasteText{"pasted", false, false});
    f.settle(0.2);
    EXPECT_TRUE(f.fake.workspace->activated.isEmpty());
    EXPECT_EQ(f.fake.keySynthesizer->posted.size(), 1);
    EXPECT_EQ(f.delegate->pasteUndo().plan->application, editor);
}

TEST(AppDelegatePasteBackTest, TerminalGetsASafelyQuotedPathThenTheImageBack) {
    Shell f;
    auto item = f.imageItem("shot", "img.png", marrowdeck::ItemSource::screenshotFolder);
    // The name holds a quote, spaces, a command substitution, backquotes and a tilde, all of which
    // a shell could act on if they reached the command line unquoted.
    item.originalFileName = "it's $(rm -rf ~); `x`.png";
    f.showOver(terminal);
    f.send(command::Paste{item});
    const QString path = *f.pasteboard.text();
    ASSERT_TRUE(path.startsWith('\'') && path.endsWith('\''));
    // Drops the first and last character, the single quotes, to get the bare path. For 'a.png',
    // seven characters, mid(1, 5) gives a.png.
    const QString file = path.mid(1, path.size() - 2);
    EXPECT_TRUE(QFileInfo::exists(file));
    const QString name = QFileInfo(file).fileName();
    // The apostrophe has become an underscore, so it's turns into it_s. A quote left in the name
    // would end the quoting early.
    EXPECT_TRUE(QRegularExpression("^it_s[A-Za-z0-9._-]*\\.png$").match(name).hasMatch()) << name.toStdString();
    for (const QChar bad : {'\'', '$', '(', ' ', '`', ';', '~'}) EXPECT_FALSE(name.contains(bad));
    EXPECT_EQ(f.log.count("[terminal] pasted image path into a terminal"), 1);
    f.settle(0.2);
    // Terminals take Ctrl+Shift+V for paste, and the exact list also shows that the key was posted
    // only once.
    EXPECT_EQ(f.fake.keySynthesizer->posted,
              QList<QKeyCombination>{QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_V)});
    f.settle(0.8);
    EXPECT_TRUE(f.pasteboard.data(PasteboardType::png));  // the image is back
}

TEST(AppDelegatePasteBackTest, TerminalImageIsNotRestoredOverANewerCopyOrWithoutAPaste) {
    {
        Shell f;
        const auto item = f.imageItem("a");
        f.showOver(terminal);
        f.send(command::Paste{item});
        // This copy arrives while the path is waiting to be replaced. Putting the image back now
        // would destroy what the user has just copied.
        f.pasteboard.copyTextFromElsewhere("newer");
        f.settle(1.2);
        EXPECT_EQ(f.pasteboard.text(), QString("newer"));
    }
    {
        Shell f(true, false);  // no automatic paste: the path stays for the user to paste
        const auto item = f.imageItem("b");
        f.showOver(terminal);
        f.send(command::Paste{item});
        const auto path = f.pasteboard.text();
        f.settle(2);
        EXPECT_EQ(f.pasteboard.text(), path);
        EXPECT_EQ(f.model().toast(), std::nullopt);  // the toast has gone by now
    }
}

TEST(AppDelegatePasteBackTest, TerminalRoadOnlyForImagesWithTheSettingOn) {
    Shell f;
    // Changed after launch, so the setting has to be followed while the program runs.
    f.prefs.set(pref::terminalImagePaths, false);
    const auto item = f.imageItem("c");
    f.showOver(terminal);
    f.send(command::Paste{item});
    EXPECT_FALSE(f.pasteboard.text());
    EXPECT_TRUE(f.pasteboard.data(PasteboardType::png));
}

TEST(AppDelegatePasteBackTest, UnreadableTerminalImageSaysSo) {
    Shell f;
    const auto item = f.imageItem("d");
    // The item still names this file, so the paste only finds out that the image is gone when it
    // tries to read it.
    QFile::remove(f.capture->imagesFolder + "/img.png");
    f.showOver(terminal);
    f.send(command::Paste{item});
    EXPECT_EQ(f.model().toast(), QString("Couldn't read this image"));
    EXPECT_EQ(f.repository().itemCount(), 0);
}
