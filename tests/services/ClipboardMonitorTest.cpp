#include "services/ClipboardMonitor.h"

#include "foundation/Preferences.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakePasteboard.h"
#include "platform/fake/FakeUserDefaults.h"
#include "platform/fake/FakeWorkspace.h"
#include "support/qt/LogCapture.h"

#include <QMimeData>
#include <QUrl>
#include <gtest/gtest.h>

namespace stashwell {
namespace {

class ClipboardMonitorTest : public ::testing::Test {
protected:
    ClipboardMonitorTest() {
        pasteboard.copyTextFromElsewhere(QStringLiteral("on the clipboard at launch"));
        monitor = std::make_unique<ClipboardMonitor>(pasteboard, preferences, workspace, clock,
                                                     [this] { return screenshotToolRunning; });
        monitor->onCapture = [this](const CapturedContent& content, const SourceApp& source) {
            captured.push_back({content, source});
        };
        monitor->start();
        workspace.front = RunningApplication{42, QStringLiteral("org.gnome.TextEditor"), QStringLiteral("Text Editor"),
                                             QStringLiteral("gnome-text-editor"), 7};
    }

    void copy(std::function<void(QMimeData&)> fill) {
        auto content = std::make_unique<QMimeData>();
        fill(*content);
        pasteboard.copyFromElsewhere(std::move(content));
        clock.advance(ClipboardMonitor::pollSeconds);
    }
    void copyText(const QString& text) {
        copy([&](QMimeData& m) { m.setText(text); });
    }

    FakePasteboard pasteboard;
    FakeUserDefaults defaults;
    Preferences preferences{defaults};
    FakeWorkspace workspace;
    FakeClock clock;
    bool screenshotToolRunning = false;
    std::unique_ptr<ClipboardMonitor> monitor;
    std::vector<std::pair<CapturedContent, SourceApp>> captured;
};

TEST_F(ClipboardMonitorTest, CapturesCopiesMadeAfterLaunchWithTheFrontApplication) {
    clock.advance(1);
    EXPECT_TRUE(captured.empty());
    copyText(QStringLiteral("  hello\n"));
    copyText(QStringLiteral("  hello\n"));
    ASSERT_EQ(captured.size(), 2u);  // no comparison of contents here
    EXPECT_EQ(captured[0].first, CapturedContent::text(QStringLiteral("  hello\n")));
    EXPECT_EQ(captured[0].second.bundleID, QStringLiteral("org.gnome.TextEditor"));
    EXPECT_EQ(captured[0].second.name, QStringLiteral("Text Editor"));
    workspace.front.reset();
    copyText(QStringLiteral("no front window"));
    ASSERT_EQ(captured.size(), 3u);
    EXPECT_EQ(captured[2].second, SourceApp{});
}

TEST_F(ClipboardMonitorTest, SkipsMarkedFilesBlankAndExcludedStates) {
    struct Case {
        const char* what;
        std::function<void(QMimeData&)> fill;
    } cases[] = {
        {"password manager hint", [](QMimeData& m) { m.setText("pw"); markConcealed(m); }},
        {"concealed type", [](QMimeData& m) { m.setText("pw"); m.setData("org.nspasteboard.ConcealedType", ""); }},
        {"copied file", [](QMimeData& m) { m.setText("/tmp/a.txt"); m.setUrls({QUrl::fromLocalFile("/tmp/a.txt")}); }},
        {"gnome copied files",
         [](QMimeData& m) { m.setText("x"); m.setData("x-special/gnome-copied-files", "copy\nfile:///tmp/a"); }},
        {"blank with image", [](QMimeData& m) { m.setText(" \n\t "); m.setImageData(QImage(4, 4, QImage::Format_RGB32)); }},
        {"nothing usable", [](QMimeData& m) { m.setData("application/x-other", "z"); }},
    };
    for (const Case& c : cases) {
        copy(c.fill);
        EXPECT_TRUE(captured.empty()) << c.what;
    }
    copy([](QMimeData& m) { m.setData(PasteboardType::passwordManagerHint, "public"); m.setText("not secret"); });
    EXPECT_EQ(captured.size(), 1u);
    copy([](QMimeData& m) { m.setText("https://example.com"); m.setUrls({QUrl("https://example.com")}); });
    EXPECT_EQ(captured.size(), 2u);  // a link is no copied file

    captured.clear();
    for (const auto& [desktopId, windowClass] :
         {std::pair{QStringLiteral("org.keepassxc.KeePassXC"), QStringLiteral("KeePassXC")},
          std::pair{QStringLiteral("bitwarden"), QStringLiteral("Bitwarden")},
          std::pair{QStringLiteral("unknown"), QStringLiteral("1Password")}}) {
        workspace.front = RunningApplication{1, desktopId, QStringLiteral("Vault"), windowClass, 2};
        copyText(QStringLiteral("secret"));
        EXPECT_TRUE(captured.empty()) << windowClass.toStdString();
    }
    for (const QString& excluded : {QStringLiteral("org.keepassxc.KeePassXC"), QStringLiteral("KeePassXC")}) {
        workspace.front = RunningApplication{1, QStringLiteral("org.keepassxc.KeePassXC"), QStringLiteral("KeePassXC"),
                                             QStringLiteral("KeePassXC"), 2};
        preferences.set(pref::excludedBundleIDs, QStringList{excluded});
        copyText(QStringLiteral("secret"));
        EXPECT_TRUE(captured.empty()) << excluded.toStdString();
    }
}

TEST_F(ClipboardMonitorTest, PausedCopiesAreLostForGood) {
    preferences.set(pref::captureEnabled, false);
    copyText(QStringLiteral("while paused"));
    preferences.set(pref::captureEnabled, true);
    clock.advance(1);
    EXPECT_TRUE(captured.empty());
}

TEST_F(ClipboardMonitorTest, TextOverTheLimitIsSkippedWithALogLine) {
    copyText(QString(ClipboardMonitor::maxTextBytes, QLatin1Char('a')));
    EXPECT_EQ(captured.size(), 1u);
    const QString tooLarge = QStringLiteral("[capture] skipped text over the size limit");
    const struct {
        const char* what;
        QByteArray bytes;
        QString line;
    } cases[] = {{"one byte over", QByteArray(ClipboardMonitor::maxTextBytes + 1, 'a'), tooLarge},
                 {"bytes, not characters", QString(ClipboardMonitor::maxTextBytes / 2, QChar(0x00E9)).toUtf8() + "a",
                  tooLarge}};
    for (const auto& c : cases) {
        testsupport::LogCapture log;
        copy([&](QMimeData& m) { m.setData(PasteboardType::plainText, c.bytes); });
        EXPECT_EQ(log.count(c.line), 1) << c.what;
    }
    EXPECT_EQ(captured.size(), 1u);
}

TEST_F(ClipboardMonitorTest, TextThatIsNotUtf8IsKeptAsDecoded) {
    copy([](QMimeData& m) { m.setData(PasteboardType::plainText, QByteArray("caf\xe9 au lait")); });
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
    copy([](QMimeData& m) { m.setData(PasteboardType::png, QByteArray(ClipboardMonitor::maxImageBytes + 1, 'p')); });
    screenshotToolRunning = true;
    copy([](QMimeData& m) { m.setData(PasteboardType::png, "SHOT"); });
    const QByteArray largest(ClipboardMonitor::maxImageBytes, 'p');
    copy([&](QMimeData& m) { m.setData(PasteboardType::png, largest); });
    ASSERT_EQ(captured.size(), 5u);
    EXPECT_EQ(captured[0].first, CapturedContent::image("PNGDATA", "png", false));
    EXPECT_EQ(captured[1].first, CapturedContent::image("TIFFDATA", "png", false));
    EXPECT_EQ(captured[2].first, CapturedContent::image("TIFFDATA", "png", false));
    EXPECT_EQ(captured[3].first, CapturedContent::image("SHOT", "png", true));
    EXPECT_EQ(captured[4].first, CapturedContent::image(largest, "png", true));
    {
        // Nothing usable still leaves the line of what was offered.
        testsupport::LogCapture log;
        copy([](QMimeData& m) { m.setData("application/x-other", "z"); });
        EXPECT_EQ(log.lines(), QStringList{"[capture] clipboard image types=application/x-other screenshotUI=true"});
    }
    preferences.set(pref::captureImages, false);
    copy([](QMimeData& m) { m.setData(PasteboardType::png, "PNGDATA"); });
    EXPECT_EQ(captured.size(), 5u);
}

TEST_F(ClipboardMonitorTest, OwnWritesAreNeverCaptured) {
    for (int i = 0; i < ClipboardMonitor::maxInternalCounts + 1; ++i) {
        auto content = std::make_unique<QMimeData>();
        content->setText(QStringLiteral("ours %1").arg(i));
        pasteboard.write(std::move(content));
        monitor->markInternalWrite();
        if (i == 0) {
            // A write whose poll comes later is still skipped by its count.
            pasteboard.copyTextFromElsewhere(QStringLiteral("theirs"));
            clock.advance(ClipboardMonitor::pollSeconds);
            EXPECT_EQ(captured.size(), 1u);
        }
    }
    EXPECT_TRUE(monitor->internalChangeCounts().isEmpty());
    EXPECT_EQ(monitor->lastChangeCount(), pasteboard.changeCount());
    clock.advance(1);
    EXPECT_EQ(captured.size(), 1u);
}

}  // namespace
}  // namespace stashwell
