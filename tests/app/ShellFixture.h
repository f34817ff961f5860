#pragma once
// A launched application delegate on the fake platform (clipboard, files,
// keychain, user defaults, virtual clock…), running the real capture,
// paste and history code.
#include <QBuffer>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QThread>

#include "MarrowdeckCore/History/HistoryRepository.h"
#include "MarrowdeckCore/History/SearchScope.h"
#include "app/AppDelegate.h"
#include "app/SystemScreenshotSettings.h"
#include "foundation/Preferences.h"
#include "palette/PaletteModel.h"
#include "platform/ShortcutRegistry.h"
#include "platform/fake/FakePlatform.h"
#include "services/ImageStore.h"
#include "services/PasteKeyInterceptor.h"
#include "services/PasteUndo.h"
#include "services/Telemetry.h"
#include "support/qt/LogCapture.h"
#include "views/panel/PanelController.h"

namespace testsupport {

struct ShellFixture {
    explicit ShellFixture(bool withUpdateController = false) : fake(withUpdateController) {
        // A service is configured; its requests wait in the fake HTTP client,
        // unanswered unless a test answers them.
        defaults.setValue("serverURL", QString("http://localhost:1"));
        delegate = std::make_unique<stashwell::AppDelegate>(
            fake.platform, prefs, stashwell::AppDelegate::Options{dataFolder(), !withUpdateController});
    }
    ~ShellFixture() {
        // Work still running in the background ends with the delegate.
        delegate.reset();
    }

    QString dataFolder() const { return tmp.path() + "/data"; }
    QString imagesFolder() const { return dataFolder() + "/Images"; }

    bool launch() {
        const bool launched = delegate->finishLaunching();
        settle();
        return launched;
    }
    // Lets due work and queued signals run, then moves time on.
    void settle(double seconds = 0) {
        QCoreApplication::processEvents();
        clock.advance(0);
        if (seconds > 0) clock.advance(seconds);
        QCoreApplication::processEvents();
        clock.advance(0);
    }

    // For work on real threads (text recognition): turns the loop until the
    // condition holds, within a generous deadline.
    bool waitFor(const std::function<bool()>& condition) {
        QDeadlineTimer deadline(60'000);
        while (!condition()) {
            if (deadline.hasExpired()) return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            clock.advance(0);
            QThread::msleep(1);
        }
        return true;
    }
    // Every item of the history, newest first.
    std::vector<marrowdeck::ClipboardItem> items() const {
        return repository().searchText("", marrowdeck::SearchScope::all(), 1000);
    }

    stashwell::PaletteModel& model() const { return *delegate->model(); }
    stashwell::PanelController& panel() const { return *delegate->panel(); }
    marrowdeck::HistoryRepository& repository() const { return *delegate->repository(); }
    stashwell::ShortcutRegistry& shortcuts() const { return delegate->shortcuts(); }
    void send(const stashwell::PaletteCommand& command) { model().send(command); }

    // A small PNG image.
    static QByteArray png() {
        QImage image(2, 2, QImage::Format_RGB32);
        image.fill(Qt::blue);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }

    // An image item whose file exists in the image folder.
    marrowdeck::ClipboardItem imageItem(const QString& id, const QString& file = "img.png",
                                        marrowdeck::ItemSource source = marrowdeck::ItemSource::clipboard) {
        QDir().mkpath(imagesFolder());
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::red);
        image.save(imagesFolder() + '/' + file, "PNG");
        marrowdeck::ClipboardItem item;
        item.id = id.toStdString();
        item.contentType = marrowdeck::ContentType::image;
        item.imageFile = file.toStdString();
        item.source = source;
        item.contentHash = ("i:" + id).toStdString();
        return item;
    }

    QTemporaryDir tmp;
    stashwell::FakePlatform fake;
    stashwell::FakePasteboard& pasteboard = *fake.pasteboard;
    stashwell::FakeUserDefaults& defaults = *fake.userDefaults;
    stashwell::FakeKeychain& keychain = *fake.keychain;
    stashwell::FakeClock& clock = *fake.clock;
    stashwell::Preferences prefs{
        defaults, [this] { return stashwell::systemScreenshotLocation(*fake.screenshotSettings); }};
    LogCapture log;
    std::unique_ptr<stashwell::AppDelegate> delegate;
};

}  // namespace testsupport
