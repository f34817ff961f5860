/*
 * Checks how items, texts and raw image bytes reach the clipboard, and how the paste keys get to
 * the target application. The fixture runs a PasteService against fakes: what it writes goes
 * through ClipboardWriter into a FakePasteboard, whose formats the tests read back, while paste()
 * drives FakeWorkspace and FakeKeySynthesizer. Delayed steps wait until a test advances the
 * FakeClock, so they can be checked just before and just after they fall due. The image tests put
 * real files into a temporary image folder, because the outcome depends on what those files hold.
 */
#include "services/PasteService.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>

#include "platform/Pasteboard.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeKeySynthesizer.h"
#include "platform/fake/FakePasteboard.h"
#include "platform/fake/FakeTextRecognizer.h"
#include "platform/fake/FakeWorkspace.h"
#include "services/ClipboardWriter.h"
#include "services/ImageStore.h"
#include "services/ImageTestData.h"
#include "services/Telemetry.h"
#include "support/qt/LogCapture.h"

namespace stashwell {
namespace {

using marrowdeck::ClipboardItem;
using marrowdeck::ContentType;

// The two differ in the keys they need: the editor takes Ctrl+V, the terminal Ctrl+Shift+V. Their
// identifiers are also the keys under which Telemetry counts pastes.
const RunningApplication editor{101, "org.gnome.TextEditor", "Text Editor", "gnome-text-editor", 1};
const RunningApplication terminal{202, "org.gnome.Terminal", "Terminal", "gnome-terminal-server", 2};

// Telemetry is shared by the whole process, so it is reset here; otherwise the exact paste counts
// checked below could include those of earlier tests. The other members are built anew for each
// test, so a switch such as acceptsWrites needs no turning back.
struct PasteServiceTest : ::testing::Test {
    PasteServiceTest() { Telemetry::shared().reset(); }

    // With std::nullopt the item has a type but no text, a case write() turns down.
    ClipboardItem textItem(ContentType type, std::optional<std::string> text) {
        ClipboardItem item;
        item.contentType = type;
        item.text = std::move(text);
        return item;
    }
    // An image item whose file in the image folder holds `bytes`.
    ClipboardItem imageItem(const QString& file, const QByteArray& bytes) {
        // QFile creates the file but not its folder, so the folder comes first. mkpath() also
        // succeeds when the folder is already there, as for the second image of a test.
        QDir().mkpath(images.directory());
        QFile out(images.pathOf(file));
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        // `out` is flushed and closed on return, so the file is complete before the caller hands
        // the item to the service.
        out.write(bytes);
        ClipboardItem item;
        item.contentType = ContentType::image;
        item.imageFile = file.toStdString();
        return item;
    }
    // The clipboard starts with something of the user's.
    void userCopied() { pasteboard.copyTextFromElsewhere("the user's"); }
    // Looks at the text alone, and means something only after userCopied().
    bool untouched() const { return pasteboard.text() == QString("the user's"); }
    const QMimeData& content() const { return *pasteboard.current(); }

    // Members are built in this order and destroyed in reverse: the temporary folder has to exist
    // before `images` takes its path, and the collaborators before the service that is given them.
    QTemporaryDir root;
    FakeTextRecognizer recognizer;
    ImageStore images{root.filePath("Images"), recognizer};
    FakePasteboard pasteboard;
    ClipboardWriter writer{pasteboard};
    FakeKeySynthesizer keys;
    FakeWorkspace workspace;
    FakeClock clock;
    PasteService service{writer, keys, workspace, clock, images};
};

TEST_F(PasteServiceTest, TextsAndTextItems) {
    userCopied();
    // A text wins over an item; an empty concealed text is still written, with its marker.
    ASSERT_TRUE(service.write(textItem(ContentType::text, "item"), QString(""), true));
    EXPECT_EQ(pasteboard.text(), QString(""));
    EXPECT_EQ(content().data(PasteboardType::passwordManagerHint), "secret");
    // The writer knows the change count its own write left behind, which tells our writes from
    // copies made elsewhere.
    EXPECT_TRUE(writer.isOwnState(pasteboard.changeCount()));

    ASSERT_TRUE(service.write(textItem(ContentType::text, "plain")));
    EXPECT_EQ(pasteboard.text(), QString("plain"));
    EXPECT_FALSE(content().hasUrls());
    // The write before this one was concealed, so this also shows that its marker is not carried
    // over.
    EXPECT_FALSE(content().hasFormat(PasteboardType::passwordManagerHint));

    ASSERT_TRUE(service.write(textItem(ContentType::url, "https://example.org/a?b=c")));
    EXPECT_EQ(pasteboard.text(), QString("https://example.org/a?b=c"));
    EXPECT_EQ(content().urls(), QList<QUrl>{QUrl("https://example.org/a?b=c")});

    // Nothing to write leaves the clipboard as it is.
    userCopied();
    // Taken after userCopied(), so that copy cannot disturb the comparison. The count also catches
    // a write that would put the same text back, which untouched() would miss.
    const int writes = pasteboard.writeCount;
    EXPECT_FALSE(service.write(textItem(ContentType::text, std::nullopt)));
    EXPECT_FALSE(service.write(std::nullopt, std::nullopt, false));
    EXPECT_TRUE(untouched());
    EXPECT_EQ(pasteboard.writeCount, writes);

    pasteboard.acceptsWrites = false;  // a refused write is no success
    EXPECT_FALSE(service.write(textItem(ContentType::text, "refused")));
    EXPECT_FALSE(service.write(std::nullopt, QString("refused"), false));
}

TEST_F(PasteServiceTest, ImageItemsAreWrittenFromWhatTheirFilesHold) {
    const QByteArray png = testimage::encoded(6, 4, "PNG"), jpeg = testimage::encoded(6, 4, "JPEG");
    // `pngBytes` and `image` are separate because PNG bytes are passed on unread, while an image
    // has to be decoded. "damaged" shows what the file name decides: as c.png it is offered as PNG
    // data without an image, as d.jpg the same bytes give nothing and write() fails.
    const struct {
        const char* file;
        QByteArray bytes;
        bool written, pngBytes, image;
    } cases[] = {
        {"a.png", png, true, true, true},
        {"b.jpg", jpeg, true, false, true},  // only the decoded image
        {"c.png", "damaged", true, true, false},
        // Neither PNG nor an image: nothing to offer, and the user's clipboard stays.
        {"d.jpg", "damaged", false, false, false},
    };
    for (const auto& c : cases) {
        userCopied();
        const ClipboardItem item = imageItem(c.file, c.bytes);
        EXPECT_EQ(service.write(item), c.written) << c.file;
        // After a failed write the clipboard still holds the user's text, so the format checks
        // below do not apply.
        if (!c.written) {
            EXPECT_TRUE(untouched()) << c.file;
            continue;
        }
        EXPECT_EQ(content().hasFormat(PasteboardType::png), c.pngBytes) << c.file;
        if (c.pngBytes) {
            EXPECT_EQ(content().data(PasteboardType::png), c.bytes);
        }
        EXPECT_EQ(content().hasImage(), c.image) << c.file;
        if (c.image) {
            EXPECT_EQ(qvariant_cast<QImage>(content().imageData()).size(), QSize(6, 4));
        }
    }

    // A missing file, or no file at all.
    userCopied();
    ClipboardItem gone = imageItem("gone.png", png);
    // Written and then removed, so the item names a file that is no longer there; resetting
    // imageFile afterwards covers an item that names none.
    QFile::remove(images.pathOf("gone.png"));
    EXPECT_FALSE(service.write(gone));
    gone.imageFile.reset();
    EXPECT_FALSE(service.write(gone));
    EXPECT_TRUE(untouched());

    pasteboard.acceptsWrites = false;
    // This PNG can be decoded, as a.png above shows, so the failure comes from the refusing
    // pasteboard.
    EXPECT_FALSE(service.write(imageItem("e.png", png)));
}

TEST_F(PasteServiceTest, ABlurredImageIsWrittenFromItsBlurredCopyAndNeverAsItsFile) {
    const QByteArray blurred = testimage::encoded(6, 4, "PNG", Qt::gray);
    const ClipboardItem item = imageItem("photo.jpg", testimage::encoded(6, 4, "JPEG"));
    // The item still names photo.jpg, a JPEG. PNG data equal to `blurred` can therefore not have
    // come from that file.
    images.setSensitive(blurred, item);
    ASSERT_TRUE(service.write(item));
    EXPECT_EQ(content().data(PasteboardType::png), blurred);

    const QString download = root.filePath("photo.jpg");
    QFile::copy(images.pathOf("photo.jpg"), download);
    // An existing download is normally offered as a file too. For a sensitive item that would hand
    // over the picture without its blur, so both file formats have to stay out.
    ASSERT_TRUE(service.writeImageItem(item, download));
    EXPECT_EQ(content().data(PasteboardType::png), blurred);
    EXPECT_FALSE(content().hasUrls());
    EXPECT_FALSE(content().hasFormat(PasteboardType::gnomeCopiedFiles));
}

TEST_F(PasteServiceTest, ADownloadedImageAlsoPastesAsItsFileWhileTheFileIsThere) {
    const QByteArray png = testimage::encoded(6, 4, "PNG");
    const ClipboardItem item = imageItem("shot.png", png);
    // The space in the name makes the encoding visible: the copied-files data has to carry it as
    // "shot%201.png".
    const QString download = root.filePath("Downloads/shot 1.png");
    QDir().mkpath(root.filePath("Downloads"));
    QFile::copy(images.pathOf("shot.png"), download);

    ASSERT_TRUE(service.writeImageItem(item, download));
    EXPECT_EQ(content().data(PasteboardType::png), png);
    EXPECT_EQ(content().urls(), QList<QUrl>{QUrl::fromLocalFile(download)});
    EXPECT_EQ(content().data(PasteboardType::gnomeCopiedFiles),
              "copy\n" + QUrl::fromLocalFile(download).toEncoded());

    // A URL to a removed file would lead nowhere, so the picture is written alone and the call
    // still succeeds. Passing no path gives the same result.
    QFile::remove(download);
    ASSERT_TRUE(service.writeImageItem(item, download));
    EXPECT_FALSE(content().hasUrls());
    ASSERT_TRUE(service.writeImageItem(item, std::nullopt));
    EXPECT_FALSE(content().hasUrls());

    userCopied();
    // The download was removed above, so with the stored file gone as well no source is left, and
    // the call has to fail before it touches the clipboard.
    QFile::remove(images.pathOf("shot.png"));
    EXPECT_FALSE(service.writeImageItem(item, download));
    EXPECT_TRUE(untouched());
}

TEST_F(PasteServiceTest, RawImageBytes) {
    const QByteArray png = testimage::encoded(3, 3, "PNG"), jpeg = testimage::encoded(3, 3, "JPEG");
    userCopied();
    // The extension decides here as the file name does for items: as "jpg" these bytes must decode
    // and cannot, while as "png" they are accepted further down.
    EXPECT_FALSE(service.writeImageData("damaged", "jpg"));
    EXPECT_TRUE(untouched());

    ASSERT_TRUE(service.writeImageData(jpeg, "jpg"));
    EXPECT_FALSE(content().hasFormat(PasteboardType::png));
    EXPECT_TRUE(content().hasImage());
    ASSERT_TRUE(service.writeImageData(png, "png"));
    EXPECT_EQ(content().data(PasteboardType::png), png);
    ASSERT_TRUE(service.writeImageData("damaged", "png"));  // the bytes as they are, typed as asked
    EXPECT_FALSE(content().hasImage());
    ASSERT_TRUE(service.writePNG(png));
    EXPECT_EQ(content().data(PasteboardType::png), png);
    EXPECT_TRUE(content().hasImage());
}

TEST_F(PasteServiceTest, PasteBringsTheTargetBackThenRunsTheHookAndPressesTheKeys) {
    // The keys follow the target, or the application in front when there is no target: the fourth
    // case gets Ctrl+Shift+V from the terminal. A target already in front, as in the second case,
    // is not activated again.
    const struct {
        std::optional<RunningApplication> front, target;
        bool activates;
        QKeyCombination keys;
    } cases[] = {
        {terminal, editor, true, QKeyCombination(Qt::ControlModifier, Qt::Key_V)},
        {editor, editor, false, QKeyCombination(Qt::ControlModifier, Qt::Key_V)},
        {std::nullopt, editor, true, QKeyCombination(Qt::ControlModifier, Qt::Key_V)},
        {terminal, std::nullopt, false, QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_V)},
        {editor, terminal, true, QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_V)},
    };
    for (const auto& c : cases) {
        workspace.front = c.front;
        workspace.activated.clear();
        keys.posted.clear();
        int hooked = 0;
        // -1 means the hook has not run, so the 0 checked below proves that it ran and found no
        // keys posted.
        qsizetype postedAtHook = -1;
        // The hook receives the rest of the paste as `go`, and the keys wait for that call. The
        // locals are captured by reference, so the clock has to reach the full delay within this
        // pass of the loop.
        service.paste(c.target, [&](std::function<void()> go) {
            ++hooked;
            postedAtHook = keys.posted.size();
            go();
        });
        // Activation happens inside paste(), before the clock moves; the hook and the keys wait
        // out the delay, checked 0.01 s short of it and then at its end.
        EXPECT_EQ(workspace.activated.size(), c.activates ? 1 : 0);
        clock.advance(PasteService::keyDelaySeconds - 0.01);
        EXPECT_EQ(hooked, 0);
        EXPECT_TRUE(keys.posted.isEmpty());
        clock.advance(0.01);
        EXPECT_EQ(hooked, 1);
        EXPECT_EQ(postedAtHook, 0);  // the hook runs just before the keys
        EXPECT_EQ(keys.posted, QList<QKeyCombination>{c.keys});
    }
    // Pastes are counted by the application's identifier; one without is not.
    EXPECT_EQ(Telemetry::shared().apps.value("paste").value(editor.bundleIdentifier), 3);
    // Three cases target the editor and one the terminal. The case without a target adds nothing
    // although the terminal is in front, so it is the target that counts.
    EXPECT_EQ(Telemetry::shared().apps.value("paste").value(terminal.bundleIdentifier), 1);
}

TEST_F(PasteServiceTest, ThePasteKeysWaitForTheWindowManagerToBringTheTargetBackButNotForever) {
    for (const bool comesBack : {true, false}) {
        SCOPED_TRACE(comesBack ? "comes back" : "never comes back");
        keys.posted.clear();
        workspace.front = std::nullopt;  // the palette just went; nothing has the focus yet
        service.paste(editor);
        workspace.front = std::nullopt;  // the window manager has not acted yet
        clock.advance(PasteService::keyDelaySeconds + 0.1);
        EXPECT_TRUE(keys.posted.isEmpty()) << "keys into no window are lost";
        if (comesBack) {
            workspace.front = editor;
            // The target is noticed by polling, so one interval after its return is enough.
            clock.advance(PasteService::frontPollSeconds);
            EXPECT_EQ(keys.posted.size(), 1);
        } else {
            // 0.1 s of the wait is already spent, so this stops one poll short of
            // frontWaitSeconds. The two polls after it pass the limit, and the keys go although no
            // window came forward.
            clock.advance(PasteService::frontWaitSeconds - 0.1 - PasteService::frontPollSeconds);
            EXPECT_TRUE(keys.posted.isEmpty());
            clock.advance(2 * PasteService::frontPollSeconds);
            EXPECT_EQ(keys.posted.size(), 1) << "sent after all, to whatever is in front";
        }
        // Polling has to end with the press; another one would paste twice.
        clock.advance(1);
        EXPECT_EQ(keys.posted.size(), 1);
    }
}

TEST_F(PasteServiceTest, FailuresToActivateOrPressAreLoggedAndTheKeysStillGo) {
    testsupport::LogCapture log;
    workspace.activationSucceeds = false;
    service.paste(editor);
    // A failed activation costs no extra time: the keys go after the ordinary delay, not after the
    // longer wait for the target.
    clock.advance(PasteService::keyDelaySeconds);
    EXPECT_EQ(keys.posted.size(), 1);
    EXPECT_EQ(log.count("[keys] warning: couldn't bring the target application forward: the window is gone"),
              1);
    keys.acceptsInput = false;
    // Presses at once, without hook or delay, so the failure is logged without advancing the
    // clock.
    service.postCommandV();
    EXPECT_EQ(log.count("[keys] warning: couldn't send the paste keys: the display takes no synthetic input"),
              1);
    EXPECT_EQ(service.keyCode(u'v'), 55u);
}

}  // namespace
}  // namespace stashwell
