#pragma once
// Everything a palette model needs besides its clock and its history, over
// the fakes, for the benchmarks that time the palette in-process. The
// calendar has no accounts, so it never refreshes.
#include <QTemporaryDir>

#include <memory>

#include "MarrowdeckCore/History/HistoryRepository.h"
#include "calendar/GoogleCalendarService.h"
#include "foundation/Preferences.h"
#include "palette/PaletteDesktop.h"
#include "palette/PaletteModel.h"
#include "platform/ModalState.h"
#include "platform/fake/FakeHttpClient.h"
#include "platform/fake/FakeKeychain.h"
#include "platform/fake/FakeLoopbackServer.h"
#include "platform/fake/FakeRemindersStore.h"
#include "platform/fake/FakeTextRecognizer.h"
#include "platform/fake/FakeUserDefaults.h"
#include "platform/fake/FakeWorkspace.h"
#include "platform/fake/InlineWorkQueues.h"
#include "services/CredentialStore.h"
#include "services/ImageStore.h"
#include "services/RemindersService.h"
#include "services/Telemetry.h"
#include "services/TimeSavedTracker.h"

namespace benchsupport {

// A desktop that trusts the palette and has nothing on its clipboard.
struct QuietDesktop final : stashwell::PaletteDesktop {
    bool isAccessibilityTrusted() override { return true; }
    bool screenshotThumbnailEnabled() override { return false; }
    std::optional<QString> clipboardText() override { return std::nullopt; }
};

struct PaletteServices {
    PaletteServices(stashwell::Clock& clock, std::shared_ptr<marrowdeck::HistoryRepository> history)
        : clock(clock), repository(std::move(history)) {}

    stashwell::PaletteModel::Dependencies dependencies() {
        return {repository, images,    prefs,     clock,     desktop,    credentials,
                calendar,   reminders, timeSaved, telemetry, recognizer, imageWork};
    }

    stashwell::Clock& clock;
    std::shared_ptr<marrowdeck::HistoryRepository> repository;
    QTemporaryDir folder;
    stashwell::FakeTextRecognizer recognizer;
    stashwell::InlineWorkQueue recognition;
    stashwell::ImageStore images{folder.filePath(QStringLiteral("Images")), recognizer, recognition};
    stashwell::FakeUserDefaults defaults;
    stashwell::Preferences prefs{defaults};
    QuietDesktop desktop;
    stashwell::FakeKeychain keychain;
    stashwell::CredentialStore credentials{keychain};
    stashwell::FakeHttpClient http;
    stashwell::FakeWorkspace calendarWorkspace;
    stashwell::GoogleCalendarService calendar{
        stashwell::GoogleAuth::Backends{http,
                                        keychain,
                                        defaults,
                                        clock,
                                        calendarWorkspace,
                                        [] { return std::make_unique<stashwell::FakeLoopbackServer>(); },
                                        {},
                                        {}}};
    stashwell::FakeRemindersStore remindersStore;
    stashwell::ModalState remindersModal;
    stashwell::InlineWorkQueue reminderFetches;
    stashwell::RemindersService reminders{remindersStore, defaults, clock, reminderFetches, remindersModal};
    stashwell::TimeSavedTracker timeSaved{defaults};
    stashwell::Telemetry telemetry;
    stashwell::InlineWorkQueue imageWork;
};

}  // namespace benchsupport
