#pragma once
// A palette model on an in-memory history whose clock is the test's virtual
// clock, with fakes for the desktop, the credential store and the services
// it shows, and a recorder in place of the shell's command router.
#include <QTemporaryDir>

#include <chrono>
#include <memory>
#include <vector>

#include "MarrowdeckCore/History/HistoryDatabase.h"
#include "MarrowdeckCore/History/HistoryRepository.h"
#include "foundation/HistoryDate.h"
#include "foundation/MainThreadScheduler.h"
#include "foundation/Preferences.h"
#include "palette/AppIcons.h"
#include "palette/PaletteDesktop.h"
#include "palette/PaletteModel.h"
#include "palette/PaletteUpdates.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeHttpClient.h"
#include "platform/fake/FakeKeychain.h"
#include "platform/fake/FakeRemindersStore.h"
#include "platform/fake/FakeTextRecognizer.h"
#include "platform/fake/FakeUserDefaults.h"
#include "platform/fake/InlineWorkQueues.h"
#include "services/CredentialStore.h"
#include "services/ImageStore.h"
#include "services/RemindersService.h"
#include "services/Telemetry.h"
#include "services/TimeSavedTracker.h"
#include "support/qt/FakeCalendarService.h"
#include "support/qt/LogCapture.h"
#include "views/kit/PaletteViewServices.h"

namespace palettetest {

using namespace stashwell;
using marrowdeck::ClipboardItem;

struct FakeDesktop final : PaletteDesktop {
    bool isAccessibilityTrusted() override {
        ++trustChecks;
        return trusted;
    }
    bool screenshotThumbnailEnabled() override { return thumbnail; }
    std::optional<QString> clipboardText() override { return clipboard; }

    bool trusted = true;
    int trustChecks = 0;
    bool thumbnail = true;
    std::optional<QString> clipboard;
};

struct FakeUpdates final : PaletteUpdates {
    bool isBlocked() const override { return blocked; }
    void checkForUpdates() override { ++checks; }
    bool canCheckForUpdates() const override { return canCheck; }

    bool blocked = false;
    int checks = 0;
    bool canCheck = true;
};

// A key press written as "ctrl+shift+s", "return", "down", "a" or " ".
PaletteKeyEvent key(const QString& written, KeyFocus focus = KeyFocus::none, bool selection = false);

// The form's draft of a credential "Mail" of the user "ann".
inline SavedDraft credentialDraft(const QString& secret, std::optional<QString> existing = std::nullopt) {
    SavedDraft draft;
    draft.existingID = std::move(existing);
    draft.kind = marrowdeck::SavedKind::credential;
    draft.title = "Mail";
    draft.username = "ann";
    draft.secret = secret;
    return draft;
}

// The name of a command's case, for the recorder's checks.
std::string commandName(const PaletteCommand& command);

struct PaletteFixture {
    PaletteFixture() : PaletteFixture(nullptr, nullptr) {}
    // The palette shows this service in place of the fake calendar (a real
    // one on the fake Google server).
    explicit PaletteFixture(CalendarService& calendarService) : PaletteFixture(&calendarService, nullptr) {}
    // The palette's credential store keeps its secrets in this keychain (a
    // real Secret Service) in place of the fake one.
    explicit PaletteFixture(Keychain& secrets) : PaletteFixture(nullptr, &secrets) {}
    ~PaletteFixture();

    PaletteModel& model() { return *model_; }
    // The services the palette's views take, the fixture's own (with the
    // fake updates and the fake HTTP client).
    PaletteViewServices viewServices() {
        return {*images,  prefs, timeSaved,       clock,     imageWork,
                appIcons, http,  *shownCalendar_, reminders, &updates};
    }
    marrowdeck::HistoryRepository& history() { return *repository; }

    // A text recorded `age` seconds before now (newer items come first).
    ClipboardItem addText(const std::string& text, double age = 0, const std::string& app = {});
    // An image item with a file in the image folder (a small PNG).
    ClipboardItem addImage(const std::string& id, std::optional<std::string> ocrText = std::nullopt,
                           marrowdeck::ItemSource source = marrowdeck::ItemSource::clipboard);
    marrowdeck::Folder addFolder(const std::string& name);
    marrowdeck::SavedItem addSaved(marrowdeck::SavedKind kind, const std::string& value,
                                   const std::string& title = {},
                                   const std::optional<std::string>& username = {});
    // Makes every write of the statement kind (INSERT, UPDATE or DELETE) on
    // the table fail from now on.
    void failWrites(const std::string& table, const std::string& operation);

    // The panel shows: presented, then the will-show hook.
    void show(std::optional<RunningApplication> front = std::nullopt);
    bool press(const QString& written, KeyFocus focus = KeyFocus::none, bool selection = false) {
        return model().handleKey(key(written, focus, selection));
    }
    // Lets queued work run (store changes, posted blocks).
    void settle(double seconds = 0) {
        clock.advance(0);
        if (seconds > 0) clock.advance(seconds);
    }
    // Reminders may be read, from one list "Inbox".
    void grantReminders() {
        remindersStore.access = RemindersStore::Authorization::granted;
        remindersStore.storedLists = {{QStringLiteral("inbox"), QStringLiteral("Inbox"), std::nullopt}};
        reminders.start();
        settle();
    }
    QStringList rowIDs() const;
    QStringList commandNames() const;
    QString secret(const std::string& id) const {
        return QString::fromUtf8(
            keychain.items.value({CredentialStore::service, QString::fromStdString(id)}));
    }
    // Puts a saved credential's secret in the keychain, as a save does.
    void setSecret(const std::string& id, const QString& secret) {
        keychain.items.insert({CredentialStore::service, QString::fromStdString(id)}, secret.toUtf8());
        keychain.labels.insert({CredentialStore::service, QString::fromStdString(id)},
                               CredentialStore::label);
    }

    QTemporaryDir tmp;
    testsupport::LogCapture log;
    FakeClock clock;
    std::shared_ptr<MainThreadScheduler> scheduler;
    std::shared_ptr<marrowdeck::HistoryRepository> repository;
    FakeTextRecognizer recognizer;
    std::unique_ptr<ImageStore> images;
    FakeUserDefaults defaults;
    Preferences prefs{defaults};
    FakeDesktop desktop;
    FakeKeychain keychain;
    // Over `keychain`, unless the test gave a keychain of its own.
    CredentialStore credentials;
    FakeCalendarService calendar{clock};
    // The one client the views fetch through (the how-to video and its poster).
    FakeHttpClient http;
    FakeRemindersStore remindersStore;
    ModalState modalState;
    InlineWorkQueue reminderFetches;
    RemindersService reminders{remindersStore, defaults, clock, reminderFetches, modalState};
    TimeSavedTracker timeSaved{defaults};
    Telemetry telemetry;
    InlineWorkQueue imageWork;
    FakeUpdates updates;
    // No workspace: no icons, unless a test gives it one.
    AppIcons appIcons;
    std::vector<PaletteCommand> commands;

private:
    PaletteFixture(CalendarService* calendarService, Keychain* secrets);

    CalendarService* shownCalendar_;
    std::unique_ptr<PaletteModel> model_;
};

}  // namespace palettetest
