/*
 * Runs a ClipboardMonitor against fakes of the clipboard, clock, process list, settings and front
 * window, so no real clipboard or waiting is involved. A test puts content on the fake pasteboard,
 * advances the fake clock to let the monitor's read run, and then looks at what the captured
 * signal delivered. Without that advance nothing is read, whether copies are announced or polled.
 * Deliveries pile up in one vector per test, so the expected sizes are running totals unless the
 * test clears it. Many cases expect no capture, so several tests end with an ordinary copy that
 * must arrive, proving that the monitor was still working.
 */
#include "services/ClipboardMonitor.h"

#include "foundation/Preferences.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakePasteboard.h"
#include "platform/fake/FakeProcessList.h"
#include "platform/fake/FakeUserDefaults.h"
#include "platform/fake/FakeWorkspace.h"
#include "services/ClipboardWriter.h"
#include "services/ScreenshotProcess.h"
#include "support/qt/LogCapture.h"

#include <gtest/gtest.h>
#include <QMimeData>
#include <QUrl>

namespace stashwell {
namespace {

class ClipboardMonitorTest : public ::testing::Test {
protected:
    ClipboardMonitorTest() {
        // Goes on the clipboard before start(), so a monitor that took the existing content for a
        // new copy would add an extra entry to the tests' counts.
        pasteboard.copyTextFromElsewhere(QStringLiteral("on the clipboard at launch"));
        monitor =
            std::make_unique<ClipboardMonitor>(pasteboard, writer, preferences, workspace, processes, clock);
        // Connected before start(), so a capture made during start() would be recorded too. The
        // signal's two arguments are kept as a pair: first is the content, second the source
        // application.
        QObject::connect(monitor.get(), &ClipboardMonitor::captured,
                         [this](const CapturedContent& content, const SourceApp& source) {
                             captured.push_back({content, source});
                         });
        monitor->start();
        workspace.front =
            RunningApplication{42, QStringLiteral("org.gnome.TextEditor"), QStringLiteral("Text Editor"),
                               QStringLiteral("gnome-text-editor"), 7};
    }

    // Acts as another program's copy: fill chooses the offered types, and the pasteboard takes
    // ownership of the finished data. The read has already run when this returns, so callers can
    // check captured straight away.
    void copy(std::function<void(QMimeData&)> fill) {
        auto content = std::make_unique<QMimeData>();
        fill(*content);
        pasteboard.copyFromElsewhere(std::move(content));
        // An announced copy needs just a turn of the event loop, a polled one needs the full
        // interval. Advancing by the interval serves both modes.
        clock.advance(ClipboardMonitor::pollSeconds);
    }
    void copyText(const QString& text) {
        copy([&](QMimeData& m) { m.setText(text); });
    }

    // A screenshot tool's process, started `secondsAgo`, is running (or not).
    void setScreenshotToolRunning(bool running, double secondsAgo = 0) {
        // Replaces the list instead of adding to it, so a second call changes the tool's age and a
        // call with false leaves no process.
        processes.list.clear();
        // Counted back from the fake clock, the same clock the monitor is given, so the age does
        // not depend on when the test is run.
        const auto started = std::int64_t(clock.now().toSecsSinceEpoch() - secondsAgo);
        if (running) processes.list.push_back({99, screenshotProcessNames().front(), started});
    }

    // Order matters here: writer and preferences are built from the members above them, and
    // monitor, declared after everything its constructor takes, is destroyed before them.
    FakePasteboard pasteboard;
    ClipboardWriter writer{pasteboard};
    FakeProcessList processes;
    FakeUserDefaults defaults;
    Preferences preferences{defaults};
    FakeWorkspace workspace;
    FakeClock clock;
    std::unique_ptr<ClipboardMonitor> monitor;
    std::vector<std::pair<CapturedContent, SourceApp>> captured;
};

// A file manager's copy whose URI list the monitor cannot read (the owner
// answers too late, under load) is still no text: neither the list turned
// into text by the toolkit nor the paths the owner offers beside it.
TEST_F(ClipboardMonitorTest, ACopiedFileWhoseListCannotBeReadIsNoText) {
    pasteboard.unreadableTypes = {PasteboardType::uriList};
    const struct {
        const char* what;
        std::function<void(QMimeData&)> fill;
    } cases[] = {
        {"a URI list alone", [](QMimeData& m) { m.setUrls({QUrl::fromLocalFile("/etc/hostname")}); }},
        {"a URI list and its paths",
         [](QMimeData& m) {
             m.setUrls({QUrl::fromLocalFile("/etc/hostname")});
             m.setText("/etc/hostname");
         }},
    };
    for (const auto& c : cases) {
        copy(c.fill);
        EXPECT_TRUE(captured.empty()) << c.what;
        // Passes when there is no text at all. In the second case the plain path may still be
        // readable as text, but it must not come back as a file: address.
        EXPECT_FALSE(pasteboard.text() && pasteboard.text()->contains("file:")) << c.what;
    }
    // The type is readable again and a normal copy gives a total of one, so the empty results
    // above were refusals and not a monitor that had stopped reading.
    pasteboard.unreadableTypes.clear();
    copyText(QStringLiteral("after the files"));
    EXPECT_EQ(captured.size(), 1u);
}

// An owner that lists the password manager's hint but does not hand it over
// (or hands over nothing) may be a password manager: its text is not kept.
TEST_F(ClipboardMonitorTest, AHintThatCannotBeReadCountsAsConcealed) {
    const struct {
        const char* what;
        QStringList unreadable;
        QByteArray hint;
    } cases[] = {
        {"the hint refused", {PasteboardType::passwordManagerHint}, PasteboardType::passwordManagerSecret},
        {"an empty hint", {}, QByteArray()},
    };
    for (const auto& c : cases) {
        // Assigned, not appended: in the second case the hint can be read again, and its lack of
        // content is what is tested.
        pasteboard.unreadableTypes = c.unreadable;
        copy([&](QMimeData& m) {
            m.setText("pw");
            m.setData(PasteboardType::passwordManagerHint, c.hint);
        });
        EXPECT_TRUE(captured.empty()) << c.what;
    }
    pasteboard.unreadableTypes.clear();
    copyText(QStringLiteral("after the hints"));
    EXPECT_EQ(captured.size(), 1u);
}

TEST_F(ClipboardMonitorTest, CapturesCopiesMadeAfterLaunchWithTheFrontApplication) {
    clock.advance(1);
    EXPECT_TRUE(captured.empty());
    copyText(QStringLiteral("  hello\n"));
    copyText(QStringLiteral("  hello\n"));
    ASSERT_EQ(captured.size(), 2u);  // no comparison of contents here
    // Leading spaces and the final newline survive: blank text is skipped elsewhere, but kept text
    // is not trimmed.
    EXPECT_EQ(captured[0].first, CapturedContent::text(QStringLiteral("  hello\n")));
    EXPECT_EQ(captured[0].second.bundleID, QStringLiteral("org.gnome.TextEditor"));
    EXPECT_EQ(captured[0].second.name, QStringLiteral("Text Editor"));
    // Having no front window does not block the capture; the source is then a default SourceApp.
    workspace.front.reset();
    copyText(QStringLiteral("no front window"));
    ASSERT_EQ(captured.size(), 3u);
    EXPECT_EQ(captured[2].second, SourceApp{});
}

// Another program copying as fast as it can: the states it passed through
// are gone from the clipboard by the time any read reaches it, so the burst
// costs one read, made after whatever else was waiting to run.
TEST_F(ClipboardMonitorTest, ABurstOfAnnouncedCopiesIsReadOnceAfterTheQueuedWork) {
    for (int i = 0; i < 500; ++i) pasteboard.copyTextFromElsewhere(QString("burst %1").arg(i));
    EXPECT_TRUE(captured.empty()) << "no read inside the announcement";
    // Runs queued work without letting time pass. The 500 announcements lead to one read, which
    // finds the last state, "burst 499".
    clock.advance(0);
    ASSERT_EQ(captured.size(), 1u);
    EXPECT_EQ(captured[0].first, CapturedContent::text(QStringLiteral("burst 499")));
    copyText(QStringLiteral("after the burst"));
    ASSERT_EQ(captured.size(), 2u);
}

TEST_F(ClipboardMonitorTest, SkipsMarkedFilesBlankAndExcludedStates) {
    struct Case {
        const char* what;
        std::function<void(QMimeData&)> fill;
    } cases[] = {
        {"password manager hint",
         [](QMimeData& m) {
             m.setText("pw");
             markConcealed(m);
         }},
        {"concealed type",
         [](QMimeData& m) {
             m.setText("pw");
             m.setData("org.nspasteboard.ConcealedType", "");
         }},
        {"copied file",
         [](QMimeData& m) {
             m.setText("/tmp/a.txt");
             m.setUrls({QUrl::fromLocalFile("/tmp/a.txt")});
         }},
        {"gnome copied files",
         [](QMimeData& m) {
             m.setText("x");
             m.setData("x-special/gnome-copied-files", "copy\nfile:///tmp/a");
         }},
        {"blank with image",
         [](QMimeData& m) {
             m.setText(" \n\t ");
             m.setImageData(QImage(4, 4, QImage::Format_RGB32));
         }},
        {"only NUL characters", [](QMimeData& m) { m.setText(QString(3, QChar(0)) + " "); }},
        {"nothing usable", [](QMimeData& m) { m.setData("application/x-other", "z"); }},
    };
    for (const Case& c : cases) {
        copy(c.fill);
        EXPECT_TRUE(captured.empty()) << c.what;
    }
    // The hint's value decides, not its presence: "public" lets the text through, whereas a hint
    // that is refused or empty counts as concealed.
    copy([](QMimeData& m) {
        m.setData(PasteboardType::passwordManagerHint, "public");
        m.setText("not secret");
    });
    EXPECT_EQ(captured.size(), 1u);
    copy([](QMimeData& m) {
        m.setText("https://example.com");
        m.setUrls({QUrl("https://example.com")});
    });
    EXPECT_EQ(captured.size(), 2u);  // a link is no copied file

    // The two captures above would make the empty checks below fail.
    captured.clear();
    // In the last pair the desktop id is unknown, so the window class alone has to be enough to
    // skip the copy.
    for (const auto& [desktopId, windowClass] :
         {std::pair{QStringLiteral("org.keepassxc.KeePassXC"), QStringLiteral("KeePassXC")},
          std::pair{QStringLiteral("bitwarden"), QStringLiteral("Bitwarden")},
          std::pair{QStringLiteral("unknown"), QStringLiteral("1Password")}}) {
        workspace.front = RunningApplication{1, desktopId, QStringLiteral("Vault"), windowClass, 2};
        copyText(QStringLiteral("secret"));
        EXPECT_TRUE(captured.empty()) << windowClass.toStdString();
    }
    for (const QString& excluded : {QStringLiteral("org.keepassxc.KeePassXC"), QStringLiteral("KeePassXC")}) {
        workspace.front = RunningApplication{1, QStringLiteral("org.keepassxc.KeePassXC"),
                                             QStringLiteral("KeePassXC"), QStringLiteral("KeePassXC"), 2};
        // The list holds a single entry in each pass: first the desktop id, then the string that
        // is both the application's name and its window class.
        preferences.set(pref::excludedBundleIDs, QStringList{excluded});
        copyText(QStringLiteral("secret"));
        EXPECT_TRUE(captured.empty()) << excluded.toStdString();
    }
}

TEST_F(ClipboardMonitorTest, PausedCopiesAreLostForGood) {
    preferences.set(pref::captureEnabled, false);
    // copyText also advances the clock, so this change goes by while capture is off. Switching it
    // back on must not bring the copy back.
    copyText(QStringLiteral("while paused"));
    preferences.set(pref::captureEnabled, true);
    clock.advance(1);
    EXPECT_TRUE(captured.empty());
}

TEST_F(ClipboardMonitorTest, TextOverTheLimitIsSkippedWithALogLine) {
    // Text of exactly the limit is still accepted, since each 'a' is one byte in UTF-8.
    copyText(QString(ClipboardMonitor::maxTextBytes, QLatin1Char('a')));
    EXPECT_EQ(captured.size(), 1u);
    const QString tooLarge = QStringLiteral("[capture] skipped text over the size limit");
    // U+00E9 takes two bytes in UTF-8. With a limit of 10, five of them plus "a" make 11 bytes but
    // six characters, so a check that counted characters would let the text through.
    const struct {
        const char* what;
        QByteArray bytes;
        QString line;
    } cases[] = {{"one byte over", QByteArray(ClipboardMonitor::maxTextBytes + 1, 'a'), tooLarge},
                 {"bytes, not characters",
                  QString(ClipboardMonitor::maxTextBytes / 2, QChar(0x00E9)).toUtf8() + "a", tooLarge}};
    for (const auto& c : cases) {
        // Created anew for each case, so the count of one covers that case's copy alone.
        testsupport::LogCapture log;
        copy([&](QMimeData& m) { m.setData(PasteboardType::plainText, c.bytes); });
        EXPECT_EQ(log.count(c.line), 1) << c.what;
    }
    EXPECT_EQ(captured.size(), 1u);
}

TEST_F(ClipboardMonitorTest, TextThatIsNotUtf8IsKeptAsDecoded) {
    // The byte E9 followed by a space is not valid UTF-8. It is decoded to U+FFFD and the rest of
    // the text is kept.
    copy([](QMimeData& m) { m.setData(PasteboardType::plainText, QByteArray("caf\xe9 au lait")); });
    // A U+FFFD that was really in the copied text is no reason to drop it either.
    copyText(QStringLiteral("a real \uFFFD in the text"));
    ASSERT_EQ(captured.size(), 2u);
    EXPECT_EQ(captured[0].first, CapturedContent::text(QStringLiteral("caf\uFFFD au lait")));
}

TEST_F(ClipboardMonitorTest, ImagesPreferPngAndFallBackToTiff) {
    copy([](QMimeData& m) { m.setData(PasteboardType::png, "PNGDATA"); });
    copy([](QMimeData& m) { m.setData(PasteboardType::tiff, "TIFFDATA"); });
    copy([](QMimeData& m) {
        m.setData(PasteboardType::png, QByteArray(ClipboardMonitor::maxImageBytes + 1, 'p'));
        m.setData(PasteboardType::tiff, "TIFFDATA");
    });
    // An oversized PNG with no TIFF beside it yields nothing, which is why the six copies up to
    // the size check give five captures.
    copy([](QMimeData& m) {
        m.setData(PasteboardType::png, QByteArray(ClipboardMonitor::maxImageBytes + 1, 'p'));
    });
    setScreenshotToolRunning(true);
    copy([](QMimeData& m) { m.setData(PasteboardType::png, "SHOT"); });
    const QByteArray largest(ClipboardMonitor::maxImageBytes, 'p');
    copy([&](QMimeData& m) { m.setData(PasteboardType::png, largest); });
    ASSERT_EQ(captured.size(), 5u);
    EXPECT_EQ(captured[0].first, CapturedContent::image("PNGDATA", "png", false));
    // The TIFF bytes are expected unchanged, under the format name "png".
    EXPECT_EQ(captured[1].first, CapturedContent::image("TIFFDATA", "png", false));
    EXPECT_EQ(captured[2].first, CapturedContent::image("TIFFDATA", "png", false));
    EXPECT_EQ(captured[3].first, CapturedContent::image("SHOT", "png", true));
    EXPECT_EQ(captured[4].first, CapturedContent::image(largest, "png", true));
    {
        // Nothing usable still leaves the line of what was offered.
        testsupport::LogCapture log;
        copy([](QMimeData& m) { m.setData("application/x-other", "z"); });
        EXPECT_EQ(log.lines(),
                  QStringList{"[capture] clipboard image types=application/x-other screenshotUI=true"});
    }
    // A tool left running in the tray took no shot of this copy.
    setScreenshotToolRunning(true, 3600);
    // The process is still listed, but it started 3600 seconds ago, so the screenshot flag is
    // false; for "SHOT" it had just started.
    copy([](QMimeData& m) { m.setData(PasteboardType::png, "COPIED"); });
    ASSERT_EQ(captured.size(), 6u);
    EXPECT_EQ(captured[5].first, CapturedContent::image("COPIED", "png", false));
    preferences.set(pref::captureImages, false);
    copy([](QMimeData& m) { m.setData(PasteboardType::png, "PNGDATA"); });
    EXPECT_EQ(captured.size(), 6u);
}

TEST_F(ClipboardMonitorTest, OwnWritesAreNeverCaptured) {
    pasteboard.announces = false;
    // Starting again after turning announcements off puts the monitor into polling.
    monitor->start();
    // Makes one write more than rememberedStates. After the first pass the clock stands still, so
    // the remaining writes, the clear and the refused write all precede the final poll.
    for (int i = 0; i < ClipboardWriter::rememberedStates + 1; ++i) {
        writer.writeText(QStringLiteral("ours %1").arg(i));
        if (i == 0) {
            // A write whose poll comes later is still skipped by its count.
            pasteboard.copyTextFromElsewhere(QStringLiteral("theirs"));
            clock.advance(ClipboardMonitor::pollSeconds);
            EXPECT_EQ(captured.size(), 1u);
        }
    }
    writer.clear();
    pasteboard.acceptsWrites = false;
    writer.writeText(QStringLiteral("refused"));  // whatever a refused write leaves is not taken either
    clock.advance(1);
    EXPECT_EQ(captured.size(), 1u);
    // Shows that the last poll did run and caught up with the clipboard; otherwise the unchanged
    // total would prove nothing.
    EXPECT_EQ(monitor->lastChangeCount(), pasteboard.changeCount());
}

TEST_F(ClipboardMonitorTest, ARefusedWriteIsReportedWithItsReason) {
    pasteboard.acceptsWrites = false;
    testsupport::LogCapture log;
    EXPECT_FALSE(writer.writeText(QStringLiteral("refused")));
    EXPECT_EQ(
        log.lines(),
        QStringList{"[capture] warning: couldn't write to the clipboard: the clipboard refused the write"});
}

TEST_F(ClipboardMonitorTest, AnnouncedChangesAreReadAtOnceAndNothingPolls) {
    // Only the copies' own announcements wake the monitor: no timer runs
    // while the user copies nothing.
    EXPECT_FALSE(monitor->isPolling());
    // Nothing is scheduled on the clock, so an idle clipboard causes no wakeups.
    EXPECT_EQ(clock.pending(), 0);
    // Each is read on the event loop's next turn.
    for (int i = 0; i < 5; ++i) {
        pasteboard.copyTextFromElsewhere(QStringLiteral("copy %1").arg(i));
        // Letting the loop turn after each copy gives five captures, where a burst without turns
        // gives one.
        clock.advance(0);
    }
    ASSERT_EQ(captured.size(), 5u);  // no time has passed
    EXPECT_EQ(clock.pending(), 0);
    EXPECT_EQ(captured[4].first, CapturedContent::text(QStringLiteral("copy 4")));

    // Without announcements the clipboard is polled, and copies between two
    // looks are seen as the last of them.
    pasteboard.announces = false;
    monitor->start();
    EXPECT_TRUE(monitor->isPolling());
    pasteboard.copyTextFromElsewhere(QStringLiteral("polled 1"));
    pasteboard.copyTextFromElsewhere(QStringLiteral("polled 2"));
    EXPECT_EQ(captured.size(), 5u);
    clock.advance(ClipboardMonitor::pollSeconds);
    ASSERT_EQ(captured.size(), 6u);
    EXPECT_EQ(captured[5].first, CapturedContent::text(QStringLiteral("polled 2")));
}

// Another program chooses the types it offers: the log line stays short
// however many there are and however long their names.
TEST_F(ClipboardMonitorTest, TheTypesLineIsBounded) {
    testsupport::LogCapture log;
    copy([](QMimeData& m) {
        // The long name and the 999 numbered ones make 1000 types.
        m.setData(QString(300, u'x'), "z");
        for (int i = 1; i < 1000; ++i) m.setData(QStringLiteral("application/x-%1").arg(i), "z");
    });
    ASSERT_EQ(log.lines().size(), 1);
    const QString line = log.lines().front();
    // Expected are 32 names in the order offered: the long one cut to 100 characters plus an
    // ellipsis, then numbers 1 to 31. The total follows in place of the rest.
    QStringList shown{QString(100, u'x') + QStringLiteral("…")};
    for (int i = 1; i < 32; ++i) shown.append(QStringLiteral("application/x-%1").arg(i));
    EXPECT_EQ(line, QStringLiteral("[capture] clipboard image types=") + shown.join(u',') +
                        QStringLiteral(",… (1000 types) screenshotUI=false"));
}

}  // namespace
}  // namespace stashwell
