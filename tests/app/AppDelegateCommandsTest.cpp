/*
 * Sends palette commands through a launched shell and checks their effects on the pasteboard, the
 * history, the panel, the toasts and the files on disk. The shell runs on fakes for the desktop
 * services, so a test can read the keys that would have been posted, the dialogs that would have
 * opened and the beeps. Many commands finish in steps, with the panel fading before a key is
 * posted or a dialog opens, so tests check once right after send and again after settle has let
 * the stated seconds pass. Failure cases are set up by changing a fake or deleting the image file
 * before the command is sent.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "ShellFixture.h"
#include "platform/Pasteboard.h"
#include "services/ColorPicker.h"
#include "services/TimeSavedTracker.h"

using namespace stashwell;
using testsupport::ShellFixture;

namespace {

// Returns the item that recordItem hands back, not the one passed in, because the tests look the
// row up again by its id. The pasteboard is not touched, so a text found there later was put there
// by the command.
marrowdeck::ClipboardItem recordedText(ShellFixture& f, const std::string& text) {
    return f.repository()
        .recordItem(marrowdeck::ClipboardItem::textItem(text, std::nullopt, std::nullopt, std::chrono::system_clock::now()))
        .item;
}

// Trust is granted before launch, so the shell starts with it in place, and the palette is open
// when the test body begins. A constructor cannot use the ASSERT macros, which return from the
// function, so a failed launch is only reported and the test runs on.
struct LaunchedShell : ShellFixture {
    LaunchedShell() {
        fake.accessibility->trusted = true;
        EXPECT_TRUE(launch());
        panel().show();
    }
};

}  // namespace

TEST(AppDelegateCommandsTest, PasteWritesMarksAndPastesBack) {
    LaunchedShell f;
    const auto item = recordedText(f, "hello");
    // Taken as a starting value, so writes made during launch do not disturb the check for exactly
    // one more.
    const int writes = f.capture->internalWrites;
    f.send(command::Paste{item});
    EXPECT_EQ(f.pasteboard.text(), QString("hello"));
    EXPECT_EQ(f.capture->internalWrites, writes + 1);
    EXPECT_EQ(f.repository().item(item.id)->useCount, 1);
    EXPECT_EQ(f.model().timeSaved().count(TimeSavedTracker::Event::historyPaste), 1);
    f.settle(0.1);  // the fade
    EXPECT_FALSE(f.panel().isVisible());
    // The order matters: the key must reach the application behind the palette, so nothing may be
    // posted when the panel has only just gone. The paste key follows within the next 0.08
    // seconds.
    EXPECT_TRUE(f.fake.keySynthesizer->posted.isEmpty());
    f.settle(0.08);
    EXPECT_EQ(f.fake.keySynthesizer->posted, QList<QKeyCombination>{QKeyCombination(Qt::ControlModifier, Qt::Key_V)});
    // An undo plan has to exist before its text can be looked at, so its absence ends the test
    // here.
    ASSERT_TRUE(f.delegate->pasteUndo().plan);
    EXPECT_EQ(f.delegate->pasteUndo().plan->pastedText, QString("hello"));
}

TEST(AppDelegateCommandsTest, UnreadablePasteShowsAToastAndCountsNothing) {
    LaunchedShell f;
    auto item = f.imageItem("gone");
    // The item still exists but its file is gone, so the paste fails on reading. The wait of one
    // second below is far longer than the 0.18 a normal paste takes, which shows that the key is
    // not merely late.
    QFile::remove(f.capture->imagesFolder + "/img.png");
    f.send(command::Paste{item});
    EXPECT_EQ(f.model().toast(), QString("Couldn't read this item"));
    EXPECT_EQ(f.model().timeSaved().count(TimeSavedTracker::Event::historyPaste), 0);
    f.settle(1);
    EXPECT_TRUE(f.fake.keySynthesizer->posted.isEmpty());
}

TEST(AppDelegateCommandsTest, CopyMarksUsedAndHides) {
    LaunchedShell f;
    const auto item = recordedText(f, "copied");
    f.send(command::Copy{item});
    EXPECT_EQ(f.pasteboard.text(), QString("copied"));
    // Copying counts as a use just as pasting does, but it posts no key. PutOnClipboard, tested
    // further down, leaves the count at 0.
    EXPECT_EQ(f.repository().item(item.id)->useCount, 1);
    f.settle(0.1);
    EXPECT_FALSE(f.panel().isVisible());
    EXPECT_EQ(f.log.count("[panel] hide reason=copied"), 1);
    EXPECT_TRUE(f.fake.keySynthesizer->posted.isEmpty());
}

TEST(AppDelegateCommandsTest, RecordedTextsComeFromStashwellAndBumpTheSameRow) {
    LaunchedShell f;
    f.send(command::PasteText{"snippet", true, false});
    // Lets the first paste run to its end, hiding the panel, before the palette is opened again
    // for the second.
    f.settle(1);
    f.panel().show();
    f.send(command::PasteText{"snippet", true, false});
    const auto rows = f.repository().searchText("snippet", marrowdeck::SearchScope::all(), 10);
    // Two pastes of the same text must leave one row. The assertion also keeps rows[0] from being
    // read when the search finds nothing.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].sourceAppName, std::optional<std::string>("Stashwell"));
}

TEST(AppDelegateCommandsTest, ConcealedTextsAreMarkedNeverRecordedAndExpire) {
    LaunchedShell f;
    f.send(command::CopyText{"hunter2", true, true});
    EXPECT_EQ(f.pasteboard.text(), QString("hunter2"));
    ASSERT_TRUE(f.pasteboard.data(PasteboardType::passwordManagerHint));
    EXPECT_EQ(*f.pasteboard.data(PasteboardType::passwordManagerHint), "secret");
    EXPECT_EQ(f.repository().itemCount(), 0);  // a secret never goes into the history
    // The secret lives for 60 seconds: it is still there at 59 and gone at 60.1.
    f.settle(59);
    EXPECT_EQ(f.pasteboard.text(), QString("hunter2"));
    f.settle(1.1);
    EXPECT_FALSE(f.pasteboard.text());
    EXPECT_EQ(f.log.count("[app] cleared copied password from clipboard"), 1);

    // Copying something else meanwhile keeps it.
    f.send(command::CopyText{"hunter3", false, true});
    // This copy replaces the secret before its time is up. When the deadline passes, the newer
    // text must survive, and the log count stays at 1 because nothing was cleared a second time.
    f.pasteboard.copyTextFromElsewhere("mine");
    f.settle(61);
    EXPECT_EQ(f.pasteboard.text(), QString("mine"));
    EXPECT_EQ(f.log.count("[app] cleared copied password from clipboard"), 1);
}

TEST(AppDelegateCommandsTest, MarkupDoneCopiesThenHidesOrPastes) {
    LaunchedShell f;
    const QByteArray png = ShellFixture::png();
    // With the last value false, the image is copied, the toast shows and the palette closes by
    // itself within 0.6 seconds, without a key being posted.
    f.send(command::MarkupDone{png, std::nullopt, false});
    EXPECT_TRUE(f.pasteboard.data(PasteboardType::png));
    EXPECT_EQ(f.capture->markedUp.size(), 1);
    EXPECT_EQ(f.model().toast(), QString("Copied, ready for Ctrl+V"));
    f.settle(0.5);
    f.settle(0.1);
    EXPECT_FALSE(f.panel().isVisible());
    EXPECT_TRUE(f.fake.keySynthesizer->posted.isEmpty());

    f.panel().show();
    // With the last value true, the same command also pastes, so exactly one key is posted.
    f.send(command::MarkupDone{png, std::nullopt, true});
    f.settle(0.2);
    EXPECT_EQ(f.fake.keySynthesizer->posted.size(), 1);
}

TEST(AppDelegateCommandsTest, MarkupDoneThatCannotCopySaysSoAndDoesNotPaste) {
    LaunchedShell f;
    f.pasteboard.copyTextFromElsewhere("old clipboard");
    // Refusal is switched on only after the old content has been placed, so the pasteboard is not
    // empty when the command fails.
    f.pasteboard.acceptsWrites = false;
    // The last value asks for a paste, but posting the key now would insert the old clipboard
    // text. The failed copy therefore stops the key as well as the hiding, and the toast stays in
    // view on the open palette.
    f.send(command::MarkupDone{QByteArray("not an image"), std::nullopt, true});
    EXPECT_EQ(f.model().toast(), QString("Couldn't copy the marked-up image"));
    f.settle(1);
    EXPECT_TRUE(f.fake.keySynthesizer->posted.isEmpty());
    EXPECT_TRUE(f.panel().isVisible());
    EXPECT_EQ(f.capture->markedUp.size(), 1);  // the edit itself is still kept
}

TEST(AppDelegateCommandsTest, ImageFileNames) {
    LaunchedShell f;
    struct Case {
        std::optional<std::string> original;
        marrowdeck::ItemSource source;
        QString base;
    };
    // A colon becomes a dot and a slash becomes a dash, so the name cannot point into another
    // folder. A name of only dots and spaces counts as none and falls back to "Image", a missing
    // name depends on the source, and 130 characters are cut to 120.
    const Case cases[] = {
        {std::string("Shot 10:30/a.png"), marrowdeck::ItemSource::clipboard, "Shot 10.30-a.png"},
        {std::string(" . . "), marrowdeck::ItemSource::clipboard, "Image"},
        {std::nullopt, marrowdeck::ItemSource::screenshotFolder, "Screenshot"},
        {std::nullopt, marrowdeck::ItemSource::download, "Image"},
        {std::string(130, 'x'), marrowdeck::ItemSource::clipboard, QString(120, 'x')},
    };
    for (const Case& c : cases) {
        auto item = f.imageItem("n", "a.JPG", c.source);
        item.originalFileName = c.original;
        const auto [base, ext] = f.delegate->imageFileName(item);
        EXPECT_EQ(base, c.base);
        // The extension comes from the stored image file, "a.JPG", in lower case, and not from the
        // original name: the first row's name ends in ".png" and still gives "jpg".
        EXPECT_EQ(ext, "jpg");
    }
}

TEST(AppDelegateCommandsTest, DownloadImageNeverOverwrites) {
    LaunchedShell f;
    auto item = f.imageItem("d");
    item.originalFileName = "Shot";
    const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    ASSERT_TRUE(downloads.startsWith(QDir::tempPath()));  // the test's own home, never the user's
    // The folder is emptied so that "Shot.png" is free for the first download. This deletes
    // everything in it, so the assertion above has to stay in front.
    QDir(downloads).removeRecursively();
    QDir().mkpath(downloads);
    // The same item is saved three times. The first takes the plain name and later ones count from
    // 2, so each earlier file stays as it was.
    for (const QString name : {"Shot.png", "Shot 2.png", "Shot 3.png"}) {
        f.send(command::DownloadImage{item});
        EXPECT_EQ(f.model().toast(), QString("Saved to Downloads as “%1”").arg(name));
        EXPECT_TRUE(QFileInfo::exists(downloads + "/" + name));
        // Each saved path is noted as the program's own, in the same spelling as the file on disk.
        EXPECT_TRUE(f.capture->ownDownloads.contains(downloads + "/" + name));
    }
    EXPECT_TRUE(f.panel().isVisible());

    // With the source image gone there is nothing to write, and the command has to say so instead
    // of reporting a saved file.
    QFile::remove(f.capture->imagesFolder + "/img.png");
    f.send(command::DownloadImage{item});
    EXPECT_EQ(f.model().toast(), QString("Couldn't save the image to Downloads"));
    QDir(downloads).removeRecursively();
}

TEST(AppDelegateCommandsTest, SaveImageAsAsksWhereOnlyAfterThePaletteIsGone) {
    const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    const struct {
        bool readable;
        bool chosen;
        bool written;
        int beeps;
    } cases[] = {
        {true, true, true, 0},
        {true, false, false, 0},   // cancelled: nothing, quietly
        {false, true, false, 1},   // the image is gone: a beep and no dialog
    };
    for (const auto& c : cases) {
        // Each row gets a fresh shell, so beeps, log lines and dialog requests start from zero.
        LaunchedShell f;
        auto item = f.imageItem("s");
        item.originalFileName = "Shot";
        if (!c.readable) QFile::remove(f.capture->imagesFolder + "/img.png");
        const QString target = f.tmp.path() + "/chosen.png";
        // Leaving saveAnswer unset plays the part of a cancelled dialog.
        if (c.chosen) f.fake.dialogs->saveAnswer = target;
        f.send(command::SaveImageAs{item});
        // No dialog may be requested while the palette is still fading. The request appears only
        // after the wait below.
        EXPECT_TRUE(f.fake.dialogs->saveRequests.empty());
        f.settle(0.1);
        EXPECT_EQ(f.log.count("[panel] hide reason=save image"), 1);
        EXPECT_EQ(f.fake.application->beepCount, c.beeps);
        EXPECT_EQ(QFileInfo::exists(target), c.written);
        // The image is read before the dialog opens, so an unreadable one ends in a single beep.
        // The checks below look at the first request, which does not exist in this case.
        if (!c.readable) {
            EXPECT_TRUE(f.fake.dialogs->saveRequests.empty());
            continue;
        }
        ASSERT_EQ(f.fake.dialogs->saveRequests.size(), 1u);
        EXPECT_EQ(f.fake.dialogs->saveRequests[0].suggestedName, "Shot.png");
        EXPECT_EQ(f.fake.dialogs->saveRequests[0].directory, downloads);
        EXPECT_EQ(f.capture->ownDownloads.contains(target), c.chosen);
    }
}

TEST(AppDelegateCommandsTest, ImportNamesTheWatchedFolder) {
    // The chosen folder, or the screenshot tool's own when none is chosen,
    // named also when its path ends with a slash.
    const struct {
        // An empty choice makes the command fall back on toolLocation. The trailing slash rows
        // matter because the part after the last slash is empty, which would give a toast without
        // a folder name.
        std::optional<QString> chosen;
        QString toolLocation;
    } cases[] = {
        {"/home/u/Captures", ""},
        {"/home/u/Captures/", ""},
        {std::nullopt, "/home/u/Captures/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.chosen ? *c.chosen : c.toolLocation).toStdString());
        LaunchedShell f;
        f.prefs.set(pref::screenshotFolderPath, c.chosen);
        f.fake.screenshotSettings->setValue("location", c.toolLocation);
        f.send(command::EnableScreenshotImport{});
        EXPECT_TRUE(f.prefs.get(pref::screenshotImportEnabled));
        EXPECT_EQ(f.model().toast(), QString("Watching Captures for screenshots"));
        // One command leads to exactly one reload of the list.
        EXPECT_EQ(f.model().reloadCount(), 1);
    }
}

TEST(AppDelegateCommandsTest, ScreenshotSetUpThatCannotReadTheFolderSaysSo) {
    LaunchedShell f;

    // Has to be set before the command, which starts the watching. The settings are still applied
    // despite the error: importing moves screenshots to the trash and the thumbnail is off. Only
    // the toast and the console line tell of the failure.
    f.capture->watcherError = "permission denied";
    f.send(command::SetUpScreenshots{});
    EXPECT_TRUE(f.prefs.get(pref::trashScreenshotsAfterImport));
    EXPECT_EQ(f.fake.screenshotSettings->value("show-thumbnail"), QVariant(false));
    EXPECT_FALSE(f.model().screenshotThumbnailOn);
    EXPECT_EQ(f.model().toast(), QString("Can't read the screenshot folder"));
    EXPECT_TRUE(f.fake.systemLog->consoleLines().contains("Stashwell: permission denied"));
    EXPECT_EQ(f.model().reloadCount(), 1);
}

TEST(AppDelegateCommandsTest, AccessibilityRequestWhenTrustedLeavesThePaletteOpen) {
    LaunchedShell f;
    // Trust is already granted by LaunchedShell, so there is nothing to ask for and the palette
    // stays even after a full second. Once trust is withdrawn, the same command closes it.
    f.send(command::RequestAccessibility{});
    f.settle(1);
    EXPECT_TRUE(f.panel().isVisible());
    f.fake.accessibility->trusted = false;
    f.send(command::RequestAccessibility{});
    f.settle(0.1);
    EXPECT_FALSE(f.panel().isVisible());
}

TEST(AppDelegateCommandsTest, SmallCommands) {
    LaunchedShell f;
    // Set by hand so that the check below can show the flag being cleared when the settings open.
    f.model().hasTransform = true;
    f.send(command::OpenSettings{});
    EXPECT_EQ(f.model().overlay(), PaletteOverlay::settings);
    EXPECT_FALSE(f.model().hasTransform);
    const auto item = recordedText(f, "on clipboard");
    f.send(command::PutOnClipboard{item});
    EXPECT_EQ(f.pasteboard.text(), QString("on clipboard"));
    // Putting an item on the clipboard neither counts as a use nor closes the palette, which is
    // what sets it apart from Copy.
    EXPECT_EQ(f.repository().item(item.id)->useCount, 0);
    EXPECT_TRUE(f.panel().isVisible());
    // The move is only reported here. The position checked below comes from showing the panel
    // again after it was hidden, so it must have been remembered across that.
    f.send(command::PanelMoved{QPointF(40, 60)});
    f.send(command::Hide{});
    f.settle(0.1);
    EXPECT_EQ(f.log.count("[panel] hide reason=command"), 1);
    f.panel().show();
    EXPECT_EQ(f.panel().panel()->pos(), QPoint(40, 60));  // where the user left it
    // Takes effect on the panel while it is visible, without another hide and show.
    f.send(command::ResetPanelPosition{});
    EXPECT_NE(f.panel().panel()->pos(), QPoint(40, 60));

    f.send(command::PickColor{});  // the palette goes first, then the sampler opens
    EXPECT_FALSE(f.delegate->colorPicker().hasSampler());
    f.settle(0.1);
    EXPECT_TRUE(f.delegate->colorPicker().hasSampler());
}

TEST(AppDelegateCommandsTest, ExportOpensTheSavePanelOnlyAfterThePaletteIsGone) {
    LaunchedShell f;
    // The export keeps the same order as SaveImageAs: no dialog right after the command, and one
    // once the palette has faded.
    f.send(command::ExportCSV{"a,b", "contacts.csv"});
    EXPECT_TRUE(f.fake.dialogs->saveRequests.empty());
    f.settle(0.1);
    EXPECT_EQ(f.fake.dialogs->saveRequests.size(), 1u);
}
