#include <gtest/gtest.h>

#include <QFileInfo>
#include <QRegularExpression>

#include "ControllerRig.h"
#include "ShellFixture.h"
#include "app/PasteController.h"
#include "platform/Pasteboard.h"
#include "services/ClipboardMonitor.h"
#include "services/TimeSavedTracker.h"

using namespace stashwell;
using testsupport::ShellFixture;

namespace {

struct Shell : ShellFixture {
    explicit Shell(bool trusted = true, bool autoPaste = true) {
        fake.accessibility->trusted = trusted;
        prefs.set(pref::autoPaste, autoPaste);
        EXPECT_TRUE(launch());
        panel().show();
    }
    void showOver(const RunningApplication& app) {
        panel().hide("test");
        settle(0.1);
        fake.workspace->front = app;
        panel().show();
    }
    // Whether the monitor takes what is on the clipboard now for our own.
    bool ownsClipboard() {
        const auto before = repository().itemCount();
        delegate->monitor()->poll();
        return repository().itemCount() == before;
    }
    int markedUpCount() const {
        int count = 0;
        for (const auto& item : items())
            if (item.originalFileName && item.originalFileName->ends_with("(marked up)")) ++count;
        return count;
    }
};

marrowdeck::ClipboardItem recordedText(ShellFixture& f, const std::string& text) {
    return f.repository()
        .recordItem(marrowdeck::ClipboardItem::textItem(text, std::nullopt, std::nullopt,
                                                        std::chrono::system_clock::now()))
        .item;
}

const RunningApplication editor{101, "org.gnome.TextEditor", "Text Editor", "gnome-text-editor", 1};
const RunningApplication terminal{202, "org.gnome.Terminal", "Terminal", "gnome-terminal-server", 2};

}  // namespace

TEST(PasteControllerTest, PasteWritesMarksAndPastesBack) {
    Shell f;
    f.showOver(editor);
    f.fake.accessibilityTree->focus(editor.processId, "say ", {4, 0});
    const auto item = recordedText(f, "hello");
    f.send(command::Paste{item});
    EXPECT_EQ(f.pasteboard.text(), QString("hello"));
    EXPECT_TRUE(f.ownsClipboard());  // never recorded as a copy of the user's
    EXPECT_EQ(f.repository().item(item.id)->useCount, 1);
    EXPECT_EQ(f.delegate->timeSaved()->count(TimeSavedTracker::Event::historyPaste), 1);
    f.settle(0.1);  // the fade
    EXPECT_FALSE(f.panel().isVisible());
    EXPECT_TRUE(f.fake.keySynthesizer->posted.isEmpty());
    f.settle(0.08);
    EXPECT_EQ(f.fake.keySynthesizer->posted,
              QList<QKeyCombination>{QKeyCombination(Qt::ControlModifier, Qt::Key_V)});
    ASSERT_TRUE(f.delegate->pasteUndo().plan);
    const auto* replace = std::get_if<PasteUndo::Replace>(&*f.delegate->pasteUndo().plan);
    ASSERT_TRUE(replace);
    EXPECT_EQ(replace->pasted, QString("hello"));
    EXPECT_EQ(replace->location, 4);
    EXPECT_EQ(f.delegate->pasteUndo().pid, editor.processId);
}

TEST(PasteControllerTest, UnreadablePasteShowsAToastAndCountsNothing) {
    Shell f;
    auto item = f.imageItem("gone");
    QFile::remove(f.imagesFolder() + "/img.png");
    f.send(command::Paste{item});
    EXPECT_EQ(f.model().status().toast(), QString("Couldn't read this item"));
    EXPECT_EQ(f.model().status().toastKind(), ToastKind::failure);
    EXPECT_EQ(f.delegate->timeSaved()->count(TimeSavedTracker::Event::historyPaste), 0);
    f.settle(1);
    EXPECT_TRUE(f.fake.keySynthesizer->posted.isEmpty());
}

TEST(PasteControllerTest, AnImageThatIsNeitherPngNorDecodableLeavesTheClipboardAlone) {
    Shell f;
    f.pasteboard.copyTextFromElsewhere("the user's");
    auto item = f.imageItem("damaged", "img.jpg");
    QFile file(f.imagesFolder() + "/img.jpg");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not an image at all");
    file.close();
    f.send(command::Paste{item});
    EXPECT_EQ(f.model().status().toast(), QString("Couldn't read this item"));
    EXPECT_EQ(f.pasteboard.text(), QString("the user's"));
    f.settle(1);
    EXPECT_TRUE(f.fake.keySynthesizer->posted.isEmpty());
}

TEST(PasteControllerTest, APasteIntoATerminalIsTakenBackWithBackSpaces) {
    Shell f;
    f.showOver(terminal);
    f.send(command::PasteText{"ls -la", false, false});
    f.settle(0.2);
    ASSERT_EQ(f.fake.keySynthesizer->posted.size(), 1);
    PasteUndo& undo = f.delegate->pasteUndo();
    ASSERT_TRUE(undo.isArmed());
    undo.performUndo();
    EXPECT_EQ(f.fake.keySynthesizer->postedCodes,
              (QList<FakeKeySynthesizer::CodePress>{{22, Qt::NoModifier, 6}}));
    EXPECT_EQ(f.log.count("[undo] removed a terminal paste with 6 backspaces"), 1);
    EXPECT_FALSE(undo.isArmed());

    // Two lines may have run a command already: nothing is armed.
    f.panel().show();
    f.send(command::PasteText{"cd /\nls", false, false});
    f.settle(0.2);
    EXPECT_FALSE(undo.plan);
}

TEST(PasteControllerTest, CopyMarksUsedAndHides) {
    Shell f;
    const auto item = recordedText(f, "copied");
    f.send(command::Copy{item});
    EXPECT_EQ(f.pasteboard.text(), QString("copied"));
    EXPECT_EQ(f.repository().item(item.id)->useCount, 1);
    f.settle(0.1);
    EXPECT_FALSE(f.panel().isVisible());
    EXPECT_EQ(f.log.count("[panel] hide reason=copied"), 1);
    EXPECT_TRUE(f.fake.keySynthesizer->posted.isEmpty());
}

TEST(PasteControllerTest, RecordedTextsComeFromStashwellAndBumpTheSameRow) {
    Shell f;
    f.send(command::PasteText{"snippet", true, false});
    f.settle(1);
    f.panel().show();
    f.send(command::PasteText{"snippet", true, false});
    const auto rows = f.repository().searchText("snippet", marrowdeck::SearchScope::all(), 10);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].sourceAppName, std::optional<std::string>("Stashwell"));
}

TEST(PasteControllerTest, ConcealedTextsAreMarkedNeverRecordedAndExpire) {
    Shell f;
    f.send(command::CopyText{"hunter2", true, true});
    EXPECT_EQ(f.pasteboard.text(), QString("hunter2"));
    ASSERT_TRUE(f.pasteboard.data(PasteboardType::passwordManagerHint));
    EXPECT_EQ(*f.pasteboard.data(PasteboardType::passwordManagerHint), "secret");
    EXPECT_EQ(f.repository().itemCount(), 0);  // a secret never goes into the history
    f.settle(59);
    EXPECT_EQ(f.pasteboard.text(), QString("hunter2"));
    f.settle(1.1);
    EXPECT_FALSE(f.pasteboard.text());
    EXPECT_EQ(f.log.count("[app] cleared copied password from clipboard"), 1);

    // Copying something else meanwhile keeps it.
    f.send(command::CopyText{"hunter3", false, true});
    f.pasteboard.copyTextFromElsewhere("mine");
    f.settle(61);
    EXPECT_EQ(f.pasteboard.text(), QString("mine"));
    EXPECT_EQ(f.log.count("[app] cleared copied password from clipboard"), 1);
}

TEST(PasteControllerTest, MarkupDoneCopiesThenHidesOrPastes) {
    Shell f;
    const QByteArray png = ShellFixture::png();
    f.send(command::MarkupDone{png, std::nullopt, false});
    EXPECT_TRUE(f.pasteboard.data(PasteboardType::png));
    EXPECT_EQ(f.markedUpCount(), 1);
    EXPECT_EQ(f.model().status().toast(), QString("Copied, ready for Ctrl+V"));
    f.settle(0.5);
    f.settle(0.1);
    EXPECT_FALSE(f.panel().isVisible());
    EXPECT_TRUE(f.fake.keySynthesizer->posted.isEmpty());

    f.panel().show();
    f.send(command::MarkupDone{png, std::nullopt, true});
    f.settle(0.2);
    EXPECT_EQ(f.fake.keySynthesizer->posted.size(), 1);
}

TEST(PasteControllerTest, MarkupDoneThatCannotCopySaysSoAndDoesNotPaste) {
    Shell f;
    f.pasteboard.copyTextFromElsewhere("old clipboard");
    f.pasteboard.acceptsWrites = false;
    f.send(command::MarkupDone{QByteArray("not an image"), std::nullopt, true});
    EXPECT_EQ(f.model().status().toast(), QString("Couldn't copy the marked-up image"));
    f.settle(1);
    EXPECT_TRUE(f.fake.keySynthesizer->posted.isEmpty());
    EXPECT_TRUE(f.panel().isVisible());
    EXPECT_EQ(f.markedUpCount(), 0);  // a mark-up that is no image is refused by the store
}

TEST(PasteControllerTest, WithoutAutoPasteOrTrustTheUserIsToldAndNothingIsPosted) {
    struct Case {
        bool trusted, autoPaste;
        const char* toast;
        double hideAfter;
        const char* reason;
    };
    const Case cases[] = {
        {true, false, "Copied — press Ctrl+V to paste", 0.6, "[panel] hide reason=copy-only paste"},
        {false, true, "Copied — press Ctrl+V to paste: this display doesn't offer XTEST and XInput 2.1", 1.4,
         "[panel] hide reason=paste without AX"},
    };
    for (const Case& c : cases) {
        Shell f(c.trusted, c.autoPaste);
        f.showOver(editor);
        f.send(command::PasteText{"x", false, false});
        EXPECT_EQ(f.model().status().toast(), QString(c.toast));
        f.settle(c.hideAfter - 0.05);
        EXPECT_TRUE(f.panel().isVisible());
        f.settle(0.2);
        EXPECT_FALSE(f.panel().isVisible());
        EXPECT_EQ(f.log.count(c.reason), 1);
        EXPECT_TRUE(f.fake.keySynthesizer->posted.isEmpty());
        EXPECT_TRUE(f.fake.workspace->activated.isEmpty());
        EXPECT_EQ(f.pasteboard.text(), QString("x"));
    }
}

// xterm and rxvt have no key that pastes the clipboard: a synthetic paste
// never arrives there. The item stays on the clipboard, the primary
// selection gets its text, and the notice says how to paste it.
TEST(PasteControllerTest, IntoATerminalWithoutAClipboardKeyThePersonPastesWithShiftInsert) {
    struct Case {
        const char* name;
        RunningApplication target;
        bool concealed;
        const char* toast;
    };
    const Case cases[] = {
        {"xterm", {303, "xterm", "xterm", "XTerm", 3}, false, "Copied — press Shift+Insert to paste it here"},
        {"urxvt", {304, "urxvt", "urxvt", "URxvt", 4}, false, "Copied — press Shift+Insert to paste it here"},
        {"a password into xterm",
         {303, "xterm", "xterm", "XTerm", 3},
         true,
         "Copied — this terminal can't paste it from the clipboard"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Shell f;
        f.showOver(c.target);
        f.send(command::PasteText{"ls -la", false, c.concealed});
        EXPECT_EQ(f.model().status().toast(), QString(c.toast));
        EXPECT_EQ(f.pasteboard.text(), QString("ls -la"));
        EXPECT_EQ(f.pasteboard.selection, c.concealed ? std::nullopt : std::optional<QString>("ls -la"));
        f.settle(0.55);
        EXPECT_TRUE(f.panel().isVisible());  // time to read the notice
        f.settle(0.2);
        EXPECT_FALSE(f.panel().isVisible());
        EXPECT_TRUE(f.fake.keySynthesizer->posted.isEmpty());
    }
    // A terminal with a clipboard key still gets the paste.
    Shell f;
    f.showOver(terminal);
    f.send(command::PasteText{"ls", false, false});
    f.settle(0.2);
    EXPECT_EQ(f.fake.keySynthesizer->posted.size(), 1);
    EXPECT_FALSE(f.pasteboard.selection);
}

TEST(PasteControllerTest, PasteActivatesThePreviousApplicationAndArmsUndoForIt) {
    Shell f;
    f.showOver(editor);
    f.fake.accessibilityTree->focus(editor.processId, "");
    f.fake.workspace->front =
        RunningApplication{1, "stashwell", "Stashwell", "stashwell", 9};  // our panel in front
    f.send(command::PasteText{"pasted", false, false});
    f.settle(0.1);
    ASSERT_EQ(f.fake.workspace->activated.size(), 1);
    EXPECT_EQ(f.fake.workspace->activated[0], editor);
    f.settle(0.08);
    EXPECT_EQ(f.fake.keySynthesizer->posted.size(), 1);
    ASSERT_TRUE(f.delegate->pasteUndo().plan);
    EXPECT_EQ(f.delegate->pasteUndo().pid, editor.processId);
}

TEST(PasteControllerTest, NoRememberedApplicationPastesIntoTheFrontOne) {
    Shell f;
    f.panel().hide("test");
    f.settle(0.1);
    f.fake.workspace->front.reset();
    f.panel().show();
    f.fake.workspace->front = editor;
    f.fake.accessibilityTree->focus(editor.processId, "");
    f.send(command::PasteText{"pasted", false, false});
    f.settle(0.2);
    EXPECT_TRUE(f.fake.workspace->activated.isEmpty());
    EXPECT_EQ(f.fake.keySynthesizer->posted.size(), 1);
    ASSERT_TRUE(f.delegate->pasteUndo().plan);
    EXPECT_EQ(f.delegate->pasteUndo().pid, editor.processId);
}

TEST(PasteControllerTest, TerminalGetsASafelyQuotedPathThenTheImageBack) {
    Shell f;
    auto item = f.imageItem("shot", "img.png", marrowdeck::ItemSource::screenshotFolder);
    item.originalFileName = "it's $(rm -rf ~); `x`.png";
    f.showOver(terminal);
    f.send(command::Paste{item});
    const QString path = *f.pasteboard.text();
    ASSERT_TRUE(path.startsWith('\'') && path.endsWith('\''));
    const QString file = path.mid(1, path.size() - 2);
    EXPECT_TRUE(QFileInfo::exists(file));
    const QString name = QFileInfo(file).fileName();
    EXPECT_TRUE(QRegularExpression("^it-s-rm-rf-x-png-\\d{8}T\\d{6}\\.png$").match(name).hasMatch())
        << name.toStdString();
    for (const QChar bad : {'\'', '$', '(', ' ', '`', ';', '~'}) EXPECT_FALSE(name.contains(bad));
    EXPECT_EQ(f.log.count("[terminal] pasted image path into a terminal"), 1);
    f.settle(0.2);
    EXPECT_EQ(f.fake.keySynthesizer->posted,
              QList<QKeyCombination>{QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_V)});
    f.settle(0.8);
    EXPECT_TRUE(f.pasteboard.data(PasteboardType::png));  // the image is back
}

TEST(PasteControllerTest, TerminalImageIsNotRestoredOverANewerCopyOrWithoutAPaste) {
    {
        Shell f;
        const auto item = f.imageItem("a");
        f.showOver(terminal);
        f.send(command::Paste{item});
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
        EXPECT_EQ(f.model().status().toast(), std::nullopt);  // the toast has gone by now
    }
}

TEST(PasteControllerTest, TerminalRoadOnlyForImagesWithTheSettingOn) {
    Shell f;
    f.prefs.set(pref::terminalImagePaths, false);
    const auto item = f.imageItem("c");
    f.showOver(terminal);
    f.send(command::Paste{item});
    EXPECT_FALSE(f.pasteboard.text());
    EXPECT_TRUE(f.pasteboard.data(PasteboardType::png));
}

TEST(PasteControllerTest, AQuotedPathWithControlCharactersIsNeverPasted) {
    Shell f;
    // A cache folder whose name would break the line at the prompt.
    const QByteArray cache = qgetenv("XDG_CACHE_HOME");
    qputenv("XDG_CACHE_HOME", (f.tmp.path() + "/cache\nrm -rf ~").toUtf8());
    const auto item = f.imageItem("e");
    f.showOver(terminal);
    f.pasteboard.copyTextFromElsewhere("the user's");
    f.send(command::Paste{item});
    EXPECT_EQ(f.model().status().toast(), QString("Couldn't read this image"));
    EXPECT_EQ(f.pasteboard.text(), QString("the user's"));

    // Ctrl+V with a bare image: the key goes through as it was.
    auto image = std::make_unique<QMimeData>();
    image->setData(PasteboardType::png, ShellFixture::png());
    f.pasteboard.copyFromElsewhere(std::move(image));
    f.fake.workspace->front = terminal;
    ASSERT_TRUE(f.delegate->paste()->shouldPasteImagePath());
    f.delegate->paste()->pasteClipboardImagePath();
    EXPECT_FALSE(f.pasteboard.text());
    EXPECT_EQ(f.fake.keySynthesizer->posted,
              QList<QKeyCombination>{QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_V)});
    EXPECT_EQ(f.log.count("[terminal] warning: the terminal pastes folder has control characters"), 2);
    qputenv("XDG_CACHE_HOME", cache);
}

TEST(PasteControllerTest, UnreadableTerminalImageSaysSo) {
    Shell f;
    const auto item = f.imageItem("d");
    QFile::remove(f.imagesFolder() + "/img.png");
    f.showOver(terminal);
    f.send(command::Paste{item});
    EXPECT_EQ(f.model().status().toast(), QString("Couldn't read this image"));
    EXPECT_EQ(f.repository().itemCount(), 0);
}

// The controller alone, with fakes of the palette's notices and panel.
TEST(PasteControllerAloneTest, PasteTellsTheShellThroughItsInterfaces) {
    testsupport::ControllerRig rig;
    rig.fake.accessibility->trusted = true;
    auto paste = rig.makePaste();
    const auto item = rig.recordText("hello");
    paste->paste(item);
    EXPECT_EQ(rig.fake.pasteboard->text(), QString("hello"));
    EXPECT_EQ(rig.usage.events, std::vector{TimeSavedTracker::Event::historyPaste});
    EXPECT_EQ(rig.panel.hides, QStringList{"paste"});
    rig.settle(0.1);
    EXPECT_EQ(rig.fake.keySynthesizer->posted,
              QList<QKeyCombination>{QKeyCombination(Qt::ControlModifier, Qt::Key_V)});
    EXPECT_TRUE(rig.notices.shown.isEmpty());
}

TEST(PasteControllerAloneTest, WhatCannotBePastedIsANotice) {
    struct Case {
        bool autoPaste;
        bool trusted;
        QString notice;
        QString hide;
    };
    const Case cases[] = {
        {false, true, "Copied — press Ctrl+V to paste", "copy-only paste"},
        {true, false, "Copied — press Ctrl+V to paste: this display doesn't offer XTEST and XInput 2.1",
         "paste without AX"},
    };
    for (const Case& c : cases) {
        testsupport::ControllerRig rig;
        rig.prefs.set(pref::autoPaste, c.autoPaste);
        rig.fake.accessibility->trusted = c.trusted;
        auto paste = rig.makePaste();
        paste->pasteText("note", false, false);
        EXPECT_EQ(rig.notices.shown, QStringList{c.notice});
        EXPECT_TRUE(rig.panel.hides.isEmpty());  // the notice shows first
        rig.settle(1.5);
        EXPECT_EQ(rig.panel.hides, QStringList{c.hide});
        EXPECT_TRUE(rig.fake.keySynthesizer->posted.isEmpty());
    }
    testsupport::ControllerRig rig;
    auto paste = rig.makePaste();
    const marrowdeck::ClipboardItem missing = testsupport::ControllerRig::missingImage();
    paste->paste(missing);
    EXPECT_EQ(rig.notices.shown, QStringList{"Couldn't read this item"});
    EXPECT_TRUE(rig.usage.events.empty());
}
