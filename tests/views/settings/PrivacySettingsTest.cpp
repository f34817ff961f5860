#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "services/DataUsage.h"
#include "support/qt/RealSize.h"
#include "support/qt/SettingsRig.h"
#include "views/kit/HairlineRule.h"
#include "views/kit/Theme.h"
#include "views/settings/PrivacySettings.h"

using namespace stashwell;
using palettetest::SettingsRig;

namespace {

// A rig whose measurement waits until the test lets it run.
struct HeldWork final : WorkQueue {
    void post(std::function<void()> work) override { held.push_back(std::move(work)); }
    void runAll() {
        auto works = std::move(held);
        for (auto& work : works) work();
    }
    std::vector<std::function<void()>> held;
};

void writeFile(const QString& path, qint64 bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(QByteArray(bytes, 'x')), bytes);
}

}  // namespace

TEST(PrivacySettingsTest, StorageShowsProgressUntilTheMeasurementArrivesOffTheMainThread) {
    SettingsRig f;
    f.palette.addImage("shot");
    HeldWork measuring;
    SettingsServices services = f.services();
    SettingsServices held{services.preferences,
                          services.clock,
                          services.loginItem,
                          services.accessibility,
                          services.shortcuts,
                          services.desktopApps,
                          services.workspace,
                          services.dialogs,
                          services.upkeep,
                          services.capture,
                          services.calendar,
                          services.googleClient,
                          measuring,
                          services.dataFolder,
                          services.homeFolder,
                          services.updates,
                          services.shortVersion,
                          services.buildVersion};
    PrivacySettings page(held);
    EXPECT_FALSE(page.measuring()->isHidden());
    EXPECT_TRUE(page.diskRow()->isHidden());
    measuring.runAll();
    EXPECT_FALSE(page.usage());  // handed back to the main thread first
    f.palette.settle();
    ASSERT_TRUE(page.usage());
    EXPECT_TRUE(page.measuring()->isHidden());
    EXPECT_GT(page.usage()->images, 0);
    EXPECT_TRUE(page.storageSplit()->text().startsWith("Images "));
    EXPECT_TRUE(page.storageSplit()->text().contains(" · History "));
    EXPECT_FALSE(page.diskRow()->isHidden());
    EXPECT_TRUE(page.diskText()->text().contains(" available of "));
    EXPECT_EQ(page.diskBar()->accessibleName(), "Disk used");
}

TEST(PrivacySettingsTest, TheUsageSwitchIsOnWhileUnsetAndStoresFalse) {
    SettingsRig f;
    PrivacySettings page(f.services());
    EXPECT_TRUE(page.shareUsage()->isChecked());
    page.shareUsage()->click();
    EXPECT_EQ(f.palette.defaults.value("shareUsageStats"), QVariant(false));
}

TEST(PrivacySettingsTest, WithoutAServiceThePageSaysNoStatisticsAreSent) {
    SettingsRig f;
    {
        PrivacySettings page(f.services());
        EXPECT_FALSE(page.shareUsage()->isHidden());
        EXPECT_TRUE(page.noStatistics()->isHidden());
    }
    SettingsServices services = f.services();
    services.serviceConfigured = [] { return false; };
    PrivacySettings page(services);
    EXPECT_TRUE(page.shareUsage()->isHidden());
    EXPECT_FALSE(page.noStatistics()->isHidden());
    EXPECT_TRUE(page.noStatistics()->text().startsWith("No usage statistics are sent"));
}

TEST(PrivacySettingsTest, DeletingAsksFirstAndThenEmptiesTheHistory) {
    SettingsRig f;
    f.palette.addText("one");
    f.palette.addText("two");
    PrivacySettings page(f.services());
    EXPECT_EQ(page.countLabel()->text(), "2");
    page.deleteButton()->click();  // cancelled
    ASSERT_EQ(f.dialogs.confirmAlerts.size(), 1u);
    EXPECT_EQ(f.dialogs.confirmAlerts[0].confirmTitle, "Delete Everything");
    EXPECT_EQ(f.palette.history().itemCount(), 2);
    f.dialogs.confirmAnswer = true;
    page.deleteButton()->click();
    EXPECT_FALSE(page.deleting()->isHidden());
    EXPECT_FALSE(page.deleteButton()->isEnabled());
    f.palette.settle();
    EXPECT_EQ(f.palette.history().itemCount(), 0);
    EXPECT_EQ(page.countLabel()->text(), "0");
    EXPECT_TRUE(page.deleting()->isHidden());
    EXPECT_TRUE(page.failure()->isHidden());
}

TEST(PrivacySettingsTest, ADeletionThatFailsSaysSo) {
    SettingsRig f;
    f.palette.addText("kept");
    f.palette.failWrites("item", "DELETE");
    PrivacySettings page(f.services());
    f.dialogs.confirmAnswer = true;
    page.deleteButton()->click();
    f.palette.settle();
    EXPECT_FALSE(page.failure()->isHidden());
    EXPECT_TRUE(page.failure()->text().startsWith("Stashwell couldn't delete the whole history"));
    EXPECT_EQ(page.countLabel()->text(), "1");
    EXPECT_TRUE(page.deleteButton()->isEnabled());
}

TEST(PrivacySettingsTest, TheDataFolderIsShownInTheFileManager) {
    SettingsRig f;
    PrivacySettings page(f.services());
    page.showDataFolder();
    EXPECT_EQ(f.desktopApps.shownInFileManager, QStringList{f.palette.tmp.path()});
}

TEST(PrivacySettingsTest, TheHistoryFigureLeavesOutTheRemindersKeptBesideIt) {
    for (bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        SettingsRig f;
        const QString data = f.dataFolder;
        ASSERT_TRUE(QDir().mkpath(data + "/Reminders/inbox"));
        writeFile(data + "/history.sqlite", 100'000);
        writeFile(data + "/Reminders/inbox/a.ics", 2'000'000);
        f.model().openSettings(SettingsSection::privacy);
        palettetest::PanelAtRealSize shown(f.model(), f.viewServices(), dark);
        f.palette.settle();
        // The measurement came back through the clock; the layout it asked
        // for runs on the next turn of the event loop, as it does for a person.
        palettetest::PanelAtRealSize::settle();
        auto* page = shown.panel->findChild<PrivacySettings*>();
        ASSERT_TRUE(page);
        const qint64 history = directoryAllocatedSize(data) - directoryAllocatedSize(data + "/Images") -
                               directoryAllocatedSize(data + "/Reminders");
        const qint64 images = directoryAllocatedSize(data + "/Images");
        EXPECT_EQ(page->storageSplit()->text(),
                  (images > 0 ? "Images " + Theme::byteCount(images) + " · " : QString()) + "History " +
                      Theme::byteCount(history) + " · Reminders " +
                      Theme::byteCount(directoryAllocatedSize(data + "/Reminders")));
        EXPECT_LT(history, 1'000'000);
        EXPECT_TRUE(palettetest::reachableWhole(*page->storageSplit()));
    }
}

// Nothing shows the data folder, whether xdg-open is missing or starts and
// then finds nothing that opens folders: the page says so under the button
// that was pressed, not under the Delete section.
TEST(PrivacySettingsTest, TheDataFolderButtonSaysByItselfWhenNothingShowsTheFolder) {
    for (const bool late : {false, true}) {
        SCOPED_TRACE(late ? "xdg-open fails" : "no xdg-open");
        SettingsRig f;
        PrivacySettings page(f.services());
        page.resize(560, 900);
        page.show();
        if (!late) f.desktopApps.showFailure = PlatformError{QStringLiteral("no xdg-open to open it with")};
        page.revealButton()->click();
        ASSERT_EQ(f.desktopApps.shownInFileManager.size(), 1);
        if (late) {
            EXPECT_TRUE(page.revealFailure()->isHidden()) << "nothing failed yet";
            f.desktopApps.failShowingLater(
                PlatformError{QStringLiteral("xdg-open could not open it (exit status 3)"), 3});
        }
        EXPECT_FALSE(page.revealFailure()->isHidden());
        EXPECT_EQ(page.revealFailure()->text(), "No file manager could show the data folder.");
        EXPECT_TRUE(page.failure()->isHidden());
        // Right under the button, above the Delete section's button.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const QPoint button = page.revealButton()->mapTo(&page, QPoint(0, 0));
        const QPoint said = page.revealFailure()->mapTo(&page, QPoint(0, 0));
        const QPoint deleting = page.deleteButton()->mapTo(&page, QPoint(0, 0));
        EXPECT_GT(said.y(), button.y());
        EXPECT_LT(said.y(), deleting.y());
        // Pressed again, the line goes until the answer comes.
        f.desktopApps.showFailure.reset();
        page.revealButton()->click();
        EXPECT_TRUE(page.revealFailure()->isHidden());
    }
}

// A folder without images says nothing of them, and the rows the page keeps
// hidden (the deletion's progress, its failure) leave no hairline behind:
// between the item count and the delete button lies one hairline, none below.
TEST(PrivacySettingsTest, LeavesOutAnEmptyPartAndTheHairlinesOfHiddenRows) {
    SettingsRig f;
    f.measureUsage = [](const QString&, const QString&) {
        return DataUsage{3'400'000, 0, 3'400'000, 0, 120'000'000'000, 500'000'000'000};
    };
    f.model().openSettings(SettingsSection::privacy);
    palettetest::PanelAtRealSize shown(f.model(), f.viewServices(), false);
    f.palette.settle();
    palettetest::PanelAtRealSize::settle();
    auto* page = shown.panel->findChild<PrivacySettings*>();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->storageSplit()->text(), "History " + Theme::byteCount(3'400'000));
    QPushButton* remove = nullptr;
    for (QPushButton* button : page->findChildren<QPushButton*>())
        if (button->text().startsWith("Delete All History")) remove = button;
    ASSERT_TRUE(remove);
    QWidget* group = remove->parentWidget()->parentWidget();
    int rulesShown = 0;
    for (QWidget* child : group->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (dynamic_cast<HairlineRule*>(child) && child->isVisible()) ++rulesShown;
    EXPECT_EQ(rulesShown, 1);
}
