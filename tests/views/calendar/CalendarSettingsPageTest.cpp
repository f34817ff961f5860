#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>
#include <ostream>

#include "foundation/PreferenceKeys.h"
#include "support/qt/FakeGoogleClientSetup.h"
#include "support/qt/PaletteFixture.h"
#include "support/qt/RealSize.h"
#include "support/qt/SettingsRig.h"
#include "views/calendar/CalendarSettingsPage.h"
#include "views/calendar/CalendarTestEvents.h"

namespace palettetest {
namespace {

CalendarSettingsPage::Surroundings inDublin() {
    return {[] { return QByteArray("Europe/Dublin"); },
            [] {
                return QList<QByteArray>{
                    "Africa/Abidjan", "America/New_York", "Etc/GMT+5", "US/Eastern", "UTC", "Asia/Kathmandu"};
            }};
}

struct Page {
    explicit Page(bool bundled = false) {
        client.bundled = bundled;
        page = std::make_unique<CalendarSettingsPage>(f.calendar, f.prefs, client, inDublin());
        page->resize(560, 900);
        page->show();
    }
    PaletteFixture f;
    FakeGoogleClientSetup client;
    std::unique_ptr<CalendarSettingsPage> page;
};

QStringList zoneValues(const QComboBox& picker) {
    QStringList values;
    for (int i = 0; i < picker.count(); ++i)
        if (!picker.itemText(i).isEmpty()) values.append(picker.itemData(i).toString());
    return values;
}

TEST(CalendarSettingsPageTest, SavingTheClientKeepsTheStoredSecretAndTrimsByOneRule) {
    Page p;
    p.client.secret = "stored-secret";
    p.page.reset();
    p.page = std::make_unique<CalendarSettingsPage>(p.f.calendar, p.f.prefs, p.client, inDublin());
    EXPECT_EQ(p.page->clientSecretField()->placeholderText(), "Client secret (saved)");
    EXPECT_FALSE(p.page->readyLabel()->isVisibleTo(p.page.get()));

    // The guard trims as the saver does: line breaks too.
    p.page->clientIDField()->setText(" \n\t ");
    EXPECT_FALSE(p.page->saveButton()->isEnabled());
    p.page->clientIDField()->setText("  client-1.apps.googleusercontent.com\n");
    EXPECT_TRUE(p.page->saveButton()->isEnabled());

    // A secret of white space only keeps the stored secret.
    p.page->clientSecretField()->setText("   ");
    p.page->saveButton()->click();
    EXPECT_EQ(p.client.clientID, "client-1.apps.googleusercontent.com");
    EXPECT_EQ(p.client.secret, QString("stored-secret"));
    EXPECT_TRUE(p.page->readyLabel()->isVisibleTo(p.page.get()));
    EXPECT_TRUE(p.page->clientSecretField()->text().isEmpty());

    p.page->clientSecretField()->setText(" new-secret ");
    p.page->saveButton()->click();
    EXPECT_EQ(p.client.secret, QString("new-secret"));
}

TEST(CalendarSettingsPageTest, ReadyOnlyWhenTheSaveReallyHappened) {
    Page p;
    p.client.failSaves = true;
    p.page->clientIDField()->setText("client-1");
    p.page->clientSecretField()->setText("secret");
    p.page->saveButton()->click();
    EXPECT_EQ(p.client.saves, 1);
    EXPECT_FALSE(p.page->readyLabel()->isVisibleTo(p.page.get()));
    EXPECT_TRUE(p.page->setupErrorLabel()->isVisibleTo(p.page.get()));
    EXPECT_EQ(p.page->clientSecretField()->text(), "secret");  // kept for another try
    p.client.failSaves = false;
    p.page->saveButton()->click();
    EXPECT_TRUE(p.page->readyLabel()->isVisibleTo(p.page.get()));
    EXPECT_FALSE(p.page->setupErrorLabel()->isVisibleTo(p.page.get()));
}

TEST(CalendarSettingsPageTest, NoSetupSectionWhenTheInstallationCarriesAClient) {
    Page p(true);
    EXPECT_EQ(p.page->clientIDField(), nullptr);
    EXPECT_TRUE(p.page->signInButton()->isEnabled());
}

TEST(CalendarSettingsPageTest, ZonePickersOfferEachPlaceOnceAndSetTheService) {
    Page p;
    const QStringList values = zoneValues(*p.page->displayZonePicker());
    EXPECT_EQ(values.first(), "");
    EXPECT_EQ(values.count("America/New_York"), 1);
    EXPECT_FALSE(values.contains("Etc/GMT+5"));
    EXPECT_FALSE(values.contains("US/Eastern"));
    EXPECT_FALSE(values.contains("UTC"));
    EXPECT_TRUE(values.contains("Asia/Kathmandu"));
    // The tz data's numeric abbreviation ("+0545") is left out like a "GMT…" one.
    EXPECT_EQ(p.page->displayZonePicker()->itemText(p.page->displayZonePicker()->findData("Asia/Kathmandu")),
              "Kathmandu (UTC+5:45)");
    EXPECT_TRUE(p.page->displayZonePicker()->itemText(0).startsWith("Computer's time zone \u00b7 Dublin ("));
    EXPECT_EQ(p.page->secondZonePicker()->itemText(0), "None");

    QComboBox* display = p.page->displayZonePicker();
    const int tokyo = display->findData("Asia/Tokyo");
    display->setCurrentIndex(tokyo);
    emit display->activated(tokyo);
    EXPECT_EQ(p.f.calendar.timeZoneID(), "Asia/Tokyo");
    EXPECT_EQ(display->itemText(tokyo), "Tokyo (JST, UTC+9)");
}

TEST(CalendarSettingsPageTest, AlertsAndProfilesEditThePreferences) {
    Page p;
    QStringList leads;
    for (int i = 0; i < p.page->leadTimePicker()->count(); ++i)
        leads.append(p.page->leadTimePicker()->itemText(i));
    EXPECT_EQ(leads, QStringList({"15 seconds before", "30 seconds before", "1 minute before",
                                  "2 minutes before", "5 minutes before"}));
    EXPECT_EQ(p.page->leadTimePicker()->currentText(), "30 seconds before");
    p.page->notificationsToggle()->setChecked(false);
    EXPECT_FALSE(p.f.prefs.get(pref::meetingNotificationsEnabled));
    EXPECT_FALSE(p.page->leadTimePicker()->isEnabled());
    emit p.page->leadTimePicker()->activated(4);
    EXPECT_EQ(p.f.prefs.get(pref::meetingNotificationLeadSeconds), 300);
    p.page->chromeProfilesToggle()->setChecked(false);
    EXPECT_FALSE(p.f.prefs.get(pref::calendarChromeProfiles));
}

TEST(CalendarSettingsPageTest, AccountsShowTheirCalendarsReconnectAndRemove) {
    Page p;
    p.f.calendar.setAccounts({"ann@example.org", "bo@example.org"});
    QWidget* ann = p.page->accountRow("ann@example.org");
    ASSERT_TRUE(ann);
    EXPECT_TRUE(ann->findChild<QLabel*>("calendarsHint"));
    p.f.calendar.setCalendars({{"ann@example.org",
                                {CalendarInfo{"work", "Work", {}, "ann@example.org", true},
                                 CalendarInfo{"holidays", "Holidays", {}, "ann@example.org", false}}}});
    ann = p.page->accountRow("ann@example.org");
    const QList<QCheckBox*> toggles = ann->findChildren<QCheckBox*>("calendarToggle");
    ASSERT_EQ(toggles.size(), 2);
    toggles[1]->setChecked(false);
    EXPECT_TRUE(p.f.calendar.accounts().first().hiddenCalendarIDs.contains("holidays"));

    p.f.calendar.setNeedsReconnect({"bo@example.org"});
    QWidget* bo = p.page->accountRow("bo@example.org");
    QPushButton* reconnect = nullptr;
    for (QPushButton* button : bo->findChildren<QPushButton*>())
        if (button->text() == "Reconnect") reconnect = button;
    ASSERT_TRUE(reconnect);
    reconnect->click();
    EXPECT_EQ(p.f.calendar.signIns, 1);
    for (QPushButton* button : bo->findChildren<QPushButton*>())
        if (button->text() == "Remove") button->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(p.f.calendar.accounts().size(), 1);
    EXPECT_FALSE(p.page->accountRow("bo@example.org"));

    p.f.calendar.setSigningIn(true);
    EXPECT_EQ(p.page->signInButton()->text(), "Waiting for Google\u2026");
    EXPECT_FALSE(p.page->signInButton()->isEnabled());
    EXPECT_TRUE(p.page->cancelButton()->isVisible());
    p.f.calendar.setErrorMessage(QString("Sign-in took too long. Try again."));
    EXPECT_EQ(p.page->errorText(), "Sign-in took too long. Try again.");
}

// Where a person meets the page: in the settings panel at the panel's size.
TEST(CalendarSettingsPageTest, AtThePanelsSizeEveryControlIsWholeAndReachable) {
    for (bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        SettingsRig f;
        f.palette.calendar.setAccounts({"ann@example.org"});
        f.model().openSettings(SettingsSection::calendar);
        PanelAtRealSize shown(f.model(), f.viewServices(), dark);
        auto* page = shown.panel->findChild<CalendarSettingsPage*>();
        ASSERT_TRUE(page);
        ASSERT_TRUE(page->isVisible());
        ASSERT_TRUE(page->clientIDField()) << "the sign-in set-up is offered";
        EXPECT_EQ(cutTexts(*page), QStringList());
        const QList<QWidget*> controls{page->signInButton(),     page->displayZonePicker(),
                                       page->secondZonePicker(), page->notificationsToggle(),
                                       page->leadTimePicker(),   page->chromeProfilesToggle(),
                                       page->clientIDField(),    page->clientSecretField(),
                                       page->saveButton(),       page->accountRow("ann@example.org")};
        for (QWidget* control : controls) {
            ASSERT_TRUE(control);
            SCOPED_TRACE(control->accessibleName().toStdString());
            EXPECT_TRUE(control->isVisibleTo(page));
            EXPECT_TRUE(reachableWhole(*control));
        }
    }
}

}  // namespace
}  // namespace palettetest
