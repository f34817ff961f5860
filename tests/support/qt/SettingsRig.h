#pragma once
// The settings pages' services on fakes, beside a palette fixture: the
// palette's own preferences, history and image folder (the fixture's
// temporary folder is the data folder), with fake login item, keyboard
// access, shortcut grabs, installed applications, workspace and dialogs.
// Work runs inline; the fixture's virtual clock drives the timers.
#include <memory>

#include "platform/ShortcutRegistry.h"
#include "platform/fake/FakeAccessibilityTrust.h"
#include "platform/fake/FakeDesktopApps.h"
#include "platform/fake/FakeDialogs.h"
#include "platform/fake/FakeFileSystem.h"
#include "platform/fake/FakeKeyGrabber.h"
#include "platform/fake/FakeLoginItem.h"
#include "platform/fake/FakeWorkspace.h"
#include "services/CaptureCoordinator.h"
#include "services/HistoryUpkeep.h"
#include "support/qt/OfflineGoogle.h"
#include "support/qt/PaletteFixture.h"
#include "views/kit/PaletteViewServices.h"
#include "views/settings/SettingsServices.h"

#include <optional>

namespace palettetest {

struct SettingsRig {
    SettingsRig();
    ~SettingsRig();

    PaletteModel& model() { return palette.model(); }
    stashwell::SettingsServices services();
    // The palette's view services with the settings pages' services, which
    // the rig keeps for the views it makes.
    stashwell::PaletteViewServices viewServices();

    PaletteFixture palette;
    // The Google client the calendar page sets up, on the palette's keyring
    // and settings.
    testsupport::OfflineGoogle google;
    stashwell::GoogleAuth googleAuth{google.backends(palette.keychain, palette.defaults, palette.clock)};
    stashwell::FakeLoginItem loginItem;
    stashwell::FakeAccessibilityTrust accessibility{true};
    stashwell::FakeKeyGrabber keyGrabber;
    stashwell::ShortcutRegistry shortcuts{palette.defaults, keyGrabber};
    stashwell::FakeDesktopApps desktopApps;
    stashwell::FakeWorkspace workspace;
    stashwell::FakeDialogs dialogs{palette.modalState};
    stashwell::FakeFileSystem files;
    stashwell::InlineWorkQueue work;
    stashwell::HistoryUpkeep upkeep{*palette.repository, *palette.images, palette.prefs, palette.clock, work};
    stashwell::CaptureCoordinator capture{*palette.repository, *palette.images, palette.prefs, files,
                                          palette.clock,       {work, work}};
    stashwell::PaletteUpdates* updates = nullptr;
    // The user's home, apart from the data folder.
    QTemporaryDir home;
    QString homeFolder = home.path();
    // The palette's temporary folder, which holds its Images.
    QString dataFolder = palette.tmp.path();
    // How the pages measure the data folder and the disk: the real folders
    // unless a test gives fixed figures.
    std::function<stashwell::DataUsage(const QString&, const QString&)> measureUsage =
        &stashwell::DataUsage::measure;

private:
    std::optional<stashwell::SettingsServices> settings_;
};

}  // namespace palettetest
