#pragma once
// One controller built alone: the services it works with, real, on the fake
// platform and an in-memory history, and fakes of what the shell hands the
// controllers instead of the palette (notices, the panel, overlay requests,
// usage events). No application delegate, palette model or panel is made.
#include <QCoreApplication>
#include <QTemporaryDir>

#include <memory>
#include <variant>
#include <vector>

#include "MarrowdeckCore/History/HistoryDatabase.h"
#include "MarrowdeckCore/History/HistoryRepository.h"
#include "MarrowdeckCore/History/SearchScope.h"
#include "app/ColorPicker.h"
#include "app/CommandRouter.h"
#include "app/ExportController.h"
#include "app/KeyGestureController.h"
#include "app/LiveSettings.h"
#include "app/NoticeSink.h"
#include "app/PaletteRequests.h"
#include "app/PanelArrangement.h"
#include "app/PanelVisibility.h"
#include "app/PasteController.h"
#include "app/ScreenshotController.h"
#include "app/StatusMenuController.h"
#include "app/UrlRoutes.h"
#include "app/UsageEvents.h"
#include "calendar/GoogleCalendarService.h"
#include "calendar/MeetingLinkOpener.h"
#include "calendar/MeetingNotifier.h"
#include "foundation/HistoryDate.h"
#include "foundation/MainThreadScheduler.h"
#include "foundation/Preferences.h"
#include "platform/ShortcutRegistry.h"
#include "platform/fake/FakePlatform.h"
#include "services/CaptureCoordinator.h"
#include "services/ClipboardWriter.h"
#include "services/ColorsFolder.h"
#include "services/HistoryUpkeep.h"
#include "services/ImageStore.h"
#include "services/PasteKeyInterceptor.h"
#include "services/PasteService.h"
#include "services/PasteUndo.h"
#include "services/ScreenshotLanding.h"
#include "services/ScreenshotNamer.h"
#include "services/ScreenshotSound.h"
#include "support/qt/LogCapture.h"
#include "views/color/ColorHUD.h"

namespace testsupport {

struct FakeNotices final : stashwell::NoticeSink {
    void showNotice(const QString& text) override { shown << text; }
    void showFailure(const QString& text) override {
        shown << text;
        failures << text;
    }
    QStringList shown;
    // The notices that said something failed.
    QStringList failures;
};

// A panel that shows and hides at once and runs the work queued behind a
// hide right away.
struct FakePanel final : stashwell::PanelVisibility, stashwell::PanelArrangement {
    using PanelVisibility::hide;
    void show() override {
        ++shows;
        visible = true;
    }
    void hide(const QString& reason, std::function<void()> completion) override {
        hides << reason;
        visible = false;
        if (completion) completion();
    }
    bool isVisible() const override { return visible; }
    std::optional<stashwell::RunningApplication> previousApp() const override { return previous; }
    void rememberPosition(double x, double y) override { position = QPointF(x, y); }
    void resetPosition() override { ++resets; }
    void applyAppearance() override { ++appearanceChanges; }

    bool visible = false;
    int shows = 0;
    QStringList hides;
    std::optional<stashwell::RunningApplication> previous;
    std::optional<QPointF> position;
    int resets = 0;
    int appearanceChanges = 0;
};

// Records each request as a short line ("settings:calendar", "markup:<id>").
struct FakePalette final : stashwell::PaletteRequests {
    void openSettings(std::optional<stashwell::SettingsSection> section) override {
        requests << QStringLiteral("settings:") + (section ? rawValue(*section) : QStringLiteral("last"));
    }
    void showOnboarding() override { requests << QStringLiteral("onboarding"); }
    void showPastingHelp() override { requests << QStringLiteral("pasting help"); }
    void openMarkup(const marrowdeck::ClipboardItem& item) override {
        requests << QStringLiteral("markup:") + QString::fromStdString(item.id);
    }
    void screenshotThumbnailTurnedOff() override { requests << QStringLiteral("thumbnail off"); }
    void screenshotSetupChanged() override { requests << QStringLiteral("reload"); }
    QStringList requests;
};

struct FakeUsage final : stashwell::UsageEvents {
    void record(stashwell::TimeSavedTracker::Event event, std::chrono::system_clock::time_point) override {
        events.push_back(event);
    }
    void recordOpen(const QString& source) override { opens << source; }
    std::vector<stashwell::TimeSavedTracker::Event> events;
    QStringList opens;
};

struct ControllerRig {
    ControllerRig()
        : repository(std::make_shared<marrowdeck::HistoryRepository>(
              std::make_shared<marrowdeck::HistoryDatabase>(), scheduler,
              [this] { return stashwell::historyDate(clock.now()); })) {}

    std::unique_ptr<stashwell::PasteController> makePaste() {
        return std::make_unique<stashwell::PasteController>(stashwell::PasteController::Dependencies{
            prefs, clock, *fake.accessibility, *fake.workspace, clipboard, pasteService, pasteUndo,
            *repository, capture, panel, notices, usage});
    }
    std::unique_ptr<stashwell::ScreenshotController> makeScreenshots() {
        return std::make_unique<stashwell::ScreenshotController>(
            stashwell::ScreenshotController::Dependencies{
                prefs,           clock,           *fake.application,
                *fake.workspace, *fake.systemLog, *fake.screenshotSettings,
                clipboard,       pasteService,    pasteUndo,
                *repository,     images,          capture,
                namer,           silencer,        landing,
                interceptor,     panel,           notices,
                usage,           palette});
    }
    std::unique_ptr<stashwell::ExportController> makeExports() {
        return std::make_unique<stashwell::ExportController>(stashwell::ExportController::Dependencies{
            *fake.application, *fake.dialogs, pasteService, images, capture, panel, notices});
    }
    std::unique_ptr<stashwell::KeyGestureController> makeGestures(stashwell::PasteController& paste,
                                                                  stashwell::ScreenshotController& shots) {
        return std::make_unique<stashwell::KeyGestureController>(
            stashwell::KeyGestureController::Dependencies{prefs, clock, clipboard, pasteService, pasteUndo,
                                                          interceptor, colorPicker, colorsFolder, *repository,
                                                          panel, usage, paste, shots});
    }
    std::unique_ptr<stashwell::UrlRoutes> makeRoutes() {
        return std::make_unique<stashwell::UrlRoutes>(panel, palette);
    }
    std::unique_ptr<stashwell::StatusMenuController> makeStatusMenu() {
        return std::make_unique<stashwell::StatusMenuController>(
            stashwell::StatusMenuController::Dependencies{*fake.statusItem, *fake.accessibility,
                                                          *fake.application, prefs, shortcuts, nullptr});
    }

    std::vector<marrowdeck::ClipboardItem> items() const {
        return repository->searchText("", marrowdeck::SearchScope::all(), 1000);
    }
    marrowdeck::ClipboardItem recordText(const std::string& text) {
        return repository
            ->recordItem(marrowdeck::ClipboardItem::textItem(text, std::nullopt, std::nullopt,
                                                             stashwell::historyDate(clock.now())))
            .item;
    }
    // An image item whose file is not there.
    static marrowdeck::ClipboardItem missingImage() {
        marrowdeck::ClipboardItem item;
        item.id = "gone";
        item.contentType = marrowdeck::ContentType::image;
        item.imageFile = "gone.png";
        return item;
    }
    // Lets due work and queued signals run.
    void settle(double seconds = 0) {
        QCoreApplication::processEvents();
        clock.advance(seconds);
        QCoreApplication::processEvents();
    }

    QTemporaryDir tmp;
    stashwell::FakePlatform fake{false};
    stashwell::FakeClock& clock = *fake.clock;
    stashwell::Preferences prefs{*fake.userDefaults};
    LogCapture log;
    std::shared_ptr<stashwell::MainThreadScheduler> scheduler =
        std::make_shared<stashwell::MainThreadScheduler>(clock);
    std::shared_ptr<marrowdeck::HistoryRepository> repository;
    std::unique_ptr<stashwell::WorkQueue> recognition = fake.workQueues->makeSerialQueue();
    stashwell::ImageStore images{tmp.path() + "/Images", *fake.textRecognizer, *recognition};
    stashwell::ClipboardWriter clipboard{*fake.pasteboard};
    stashwell::PasteService pasteService{clipboard, *fake.keySynthesizer, *fake.workspace, clock, images};
    stashwell::PasteUndo pasteUndo{stashwell::PasteUndo::Dependencies{
        clock, *fake.workspace, *fake.keySynthesizer, *fake.accessibilityTree, *fake.processList,
        stashwell::CaptureCoordinator::ownBundleID, *fake.workQueues}};
    stashwell::PasteKeyInterceptor interceptor{
        stashwell::PasteKeyInterceptor::Dependencies{clock, *fake.accessibility, *fake.keyTap, pasteService}};
    stashwell::CaptureCoordinator capture{
        *repository,
        images,
        prefs,
        *fake.fileSystem,
        clock,
        stashwell::CaptureCoordinator::Workers{fake.workQueues->concurrent(), fake.workQueues->concurrent()}};
    stashwell::ScreenshotNamer namer{*fake.workspace, clock, stashwell::CaptureCoordinator::ownBundleID};
    stashwell::ScreenshotSilencer silencer{*fake.userDefaults, *fake.soundSettings, clock,
                                           [](double) { return false; }};
    stashwell::ScreenshotLanding landing{clock, [](double) { return false; }};
    stashwell::ColorPicker colorPicker{*fake.screenGrabber, clock,
                                       std::make_unique<stashwell::ColorHUD>(clock)};
    stashwell::ColorsFolder colorsFolder{*repository, *fake.userDefaults};
    stashwell::ShortcutRegistry shortcuts{*fake.userDefaults, *fake.keyGrabber};

    FakeNotices notices;
    FakePanel panel;
    FakePalette palette;
    FakeUsage usage;
};

}  // namespace testsupport
