#pragma once
// A launched application delegate on fakes: platform, clipboard, capture
// services, keychain, user defaults and a virtual clock.
#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QNetworkAccessManager>
#include <QTemporaryDir>

#include "MarrowdeckCore/History/HistoryRepository.h"
#include "app/AppDelegate.h"
#include "app/MainThreadScheduler.h"
#include "app/Preferences.h"
#include "app/SystemScreenshotSettings.h"
#include "palette/PaletteModel.h"
#include "palette/PanelController.h"
#include "platform/ShortcutRegistry.h"
#include "platform/fake/FakeKeychain.h"
#include "platform/fake/FakePasteboard.h"
#include "platform/fake/FakePlatform.h"
#include "platform/fake/FakeUserDefaults.h"
#include "services/PasteKeyInterceptor.h"
#include "services/PasteUndo.h"
#include "services/Telemetry.h"
#include "support/qt/FakeCaptureBridge.h"
#include "support/qt/LogCapture.h"
#include "app/ClockTaskScheduler.h"
#include "platform/fake/FakeClock.h"

namespace testsupport {

struct ShellFixture {
    explicit ShellFixture(bool withUpdateController = false) : fake(withUpdateController) {
        stashwell::Telemetry::shared().reset();
        // The gate asks this machine only, and nobody answers.
        defaults.setValue("serverURL", QString("http://localhost:1"));
        auto bridge = std::make_unique<FakeCaptureBridge>();
        capture = bridge.get();
        delegate = std::make_unique<stashwell::AppDelegate>(
            stashwell::AppDelegate::Environment{fake.platform, pasteboard, shortcuts, keychain, scheduler, network,
                                                std::make_shared<stashwell::MainThreadScheduler>(), dataFolder(),
                                                !withUpdateController},
            prefs, std::move(bridge));
    }

    QString dataFolder() const { return tmp.path() + "/data"; }

    bool launch() {
        const bool launched = delegate->finishLaunching();
        clock.advance(0);
        QCoreApplication::processEvents();
        return launched;
    }
    // Lets queued subscriptions and due work run, then moves time on.
    void settle(double seconds = 0) {
        QCoreApplication::processEvents();
        clock.advance(0);
        if (seconds > 0) clock.advance(seconds);
        QCoreApplication::processEvents();
        clock.advance(0);
    }

    stashwell::PaletteModel& model() const { return *delegate->model(); }
    stashwell::PanelController& panel() const { return *delegate->panel(); }
    marrowdeck::HistoryRepository& repository() const { return *delegate->repository(); }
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
        QDir().mkpath(capture->imagesFolder);
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::red);
        image.save(capture->imagesFolder + '/' + file, "PNG");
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
    stashwell::FakePasteboard pasteboard;
    stashwell::FakeUserDefaults defaults;
    stashwell::Preferences prefs{defaults, [this] { return stashwell::systemScreenshotLocation(*fake.screenshotSettings); }};
    stashwell::ShortcutRegistry shortcuts{defaults, *fake.keyGrabber};
    stashwell::FakeKeychain keychain;
    stashwell::FakeClock clock;
    stashwell::ClockTaskScheduler scheduler{clock};
    QNetworkAccessManager network;
    LogCapture log;
    FakeCaptureBridge* capture = nullptr;
    std::unique_ptr<stashwell::AppDelegate> delegate;
};

}  // namespace testsupport
