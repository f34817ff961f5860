#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>

#include <gtest/gtest.h>
#include <ostream>

#include "foundation/PreferenceKeys.h"
#include "support/qt/FakeGoogleClientSetup.h"
#include "support/qt/PaletteFixture.h"
#include "support/qt/RealSize.h"
#include "support/qt/SettingsRig.h"
#include "views/calendar/CalendarTestEvents.h"
#include "views/calendar/CalendarView.h"
#include "views/kit/SignInAddress.h"
#include "views/settings/CalendarSettingsPage.h"
#include "views/settings/SettingsForm.h"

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

// Whether a person sees the widget whole in the page as it opened,
// without scrolling.
bool inViewAsOpened(QWidget& widget) {
    QWidget* ancestor = widget.parentWidget();
    while (ancestor && !qobject_cast<QScrollArea*>(ancestor)) ancestor = ancestor->parentWidget();
    auto* scroll = qobject_cast<QScrollArea*>(ancestor);
    if (!scroll) return false;
    const QRect inViewport(widget.mapTo(scroll->viewport(), QPoint(0, 0)), widget.size());
    return widget.isVisible() && scroll->viewport()->rect().contains(inViewport);
}

// Arriving from the calendar tab's "Open Calendar Settings" with no Google
// client set up: the page says why "Add Google Account" waits, and the
// set-up it waits for shows in the page as it opens, in both appearances.
TEST(CalendarSettingsPageTest, WithoutAClientThePageSaysWhyTheButtonWaitsAndShowsTheSetup) {
    for (bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        SettingsRig f;
        PanelAtRealSize shown(f.model(), f.viewServices(), dark);
        f.palette.show();
        f.model().search().setScope(PaletteScope::calendar);
        f.palette.settle();
        PanelAtRealSize::settle();
        auto* open = shown.panel->findChild<CalendarView*>()->button("Open Calendar Settings");
        ASSERT_TRUE(open);
        open->click();
        PanelAtRealSize::settle();
        auto* page = shown.panel->findChild<CalendarSettingsPage*>();
        ASSERT_TRUE(page);
        EXPECT_FALSE(page->signInButton()->isEnabled());
        ASSERT_TRUE(page->waitsForSetupLabel());
        EXPECT_TRUE(page->waitsForSetupLabel()->text().contains("setup below"))
            << page->waitsForSetupLabel()->text().toStdString();
        for (QWidget* seen :
             {static_cast<QWidget*>(page->signInButton()), static_cast<QWidget*>(page->waitsForSetupLabel()),
              static_cast<QWidget*>(page->setupSection()), static_cast<QWidget*>(page->clientIDField()),
              static_cast<QWidget*>(page->saveButton())}) {
            ASSERT_TRUE(seen);
            EXPECT_TRUE(inViewAsOpened(*seen))
                << seen->metaObject()->className() << " " << seen->accessibleName().toStdString();
        }
        EXPECT_EQ(cutTexts(*page), QStringList());

        // Once the client is saved the button no longer waits, nor says so.
        page->clientIDField()->setText("184302-desktop.apps.googleusercontent.com");
        page->clientSecretField()->setText("secret");
        page->saveButton()->click();
        EXPECT_TRUE(page->signInButton()->isEnabled());
        EXPECT_FALSE(page->waitsForSetupLabel()->isVisibleTo(page));
    }
}

// The secret comes from the keyring after the page is built: the button
// follows when the service says the sign-in is set up.
TEST(CalendarSettingsPageTest, TheButtonFollowsASetupThatArrivesLater) {
    Page p;
    EXPECT_FALSE(p.page->signInButton()->isEnabled());
    EXPECT_TRUE(p.page->waitsForSetupLabel()->isVisibleTo(p.page.get()));
    p.client.clientID = "client-1";
    p.client.secret = QString("secret");
    p.f.calendar.setSignInConfigured(true);
    EXPECT_TRUE(p.page->signInButton()->isEnabled());
    EXPECT_FALSE(p.page->waitsForSetupLabel()->isVisibleTo(p.page.get()));
}

// With no browser on the computer, Add Google Account offers the sign-in
// page's address to open by hand and to copy, as the calendar tab does.
TEST(CalendarSettingsPageTest, WithNoBrowserThePageOffersTheAddressToCopy) {
    SettingsRig f;
    // The fake keyring answers at once.
    std::optional<bool> saved;
    f.googleAuth.saveClientConfiguration("client-1", "secret", nullptr, [&](bool answer) { saved = answer; });
    ASSERT_EQ(saved, std::optional(true));
    f.palette.calendar.setSignInConfigured(true);
    f.model().openSettings(SettingsSection::calendar);
    PanelAtRealSize shown(f.model(), f.viewServices(), false);
    auto* page = shown.panel->findChild<CalendarSettingsPage*>();
    ASSERT_TRUE(page);
    EXPECT_FALSE(page->signInAddress()->isVisible());
    f.palette.calendar.setSigningIn(true);
    const QUrl address("http://127.0.0.1:9/o/oauth2/v2/auth?state=s&client_id=c");
    f.palette.calendar.setUnopenedSignInPage(address);
    PanelAtRealSize::settle();
    EXPECT_EQ(page->signInButton()->text(), "Waiting for Google\u2026");
    ASSERT_TRUE(page->signInAddress()->isVisible());
    EXPECT_TRUE(
        page->signInAddress()->explanation()->text().startsWith("Stashwell couldn't open your browser"));
    EXPECT_EQ(page->signInAddress()->address()->text(), address.toString(QUrl::FullyEncoded));
    EXPECT_EQ(cutTexts(*page), QStringList());
    auto* copy = page->signInAddress()->findChild<QPushButton*>();
    ASSERT_TRUE(copy);
    EXPECT_TRUE(reachableWhole(*copy));
    f.palette.commands.clear();
    copy->click();
    ASSERT_EQ(f.palette.commands.size(), 1u);
    const auto* copied = std::get_if<command::CopyText>(&f.palette.commands.front());
    ASSERT_TRUE(copied);
    EXPECT_EQ(copied->text, address.toString(QUrl::FullyEncoded));

    f.palette.calendar.setSigningIn(false);
    EXPECT_FALSE(page->signInAddress()->isVisible());
}

}  // namespace
}  // namespace palettetest
