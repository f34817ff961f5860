#pragma once
// The Calendar page of the settings: the connected Google accounts with
// their calendars to show or hide, reconnect and remove; the display zone
// and the grid's second zone; meeting notifications and their lead time;
// whether Google Meet opens in the account's Chrome profile; and, when the
// installation carries no Google client, the one-time client set-up.
// Everything but the set-up's two fields lives in the calendar service and
// the preferences, and every control changes it at once. While no client
// is set up, the page says why "Add Google Account" waits and shows the
// set-up right below the accounts; without a browser it offers the sign-in
// page's address to copy, as the calendar tab does.
#include <QDateTime>
#include <QTimeZone>
#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace stashwell {

class CalendarService;
class GoogleClientSetup;
class SignInAddress;
class Preferences;
class SettingsForm;
class SettingsGroup;

class CalendarSettingsPage : public QWidget {
    Q_OBJECT

public:
    // The computer's zone and the zones the system knows; tests give theirs.
    struct Surroundings {
        std::function<QByteArray()> localZoneId = [] { return QTimeZone::systemTimeZoneId(); };
        std::function<QList<QByteArray>()> systemZones = [] { return QTimeZone::availableTimeZoneIds(); };
    };

    CalendarSettingsPage(CalendarService& calendar, Preferences& preferences, GoogleClientSetup& client,
                         QWidget* parent = nullptr);
    CalendarSettingsPage(CalendarService& calendar, Preferences& preferences, GoogleClientSetup& client,
                         Surroundings surroundings, QWidget* parent = nullptr);

    // "15 seconds", "1 minute", "5 minutes".
    static QString leadTimeText(qint64 seconds);
    static const QList<qint64>& leadTimes();

    QComboBox* displayZonePicker() const { return displayZone_; }
    QComboBox* secondZonePicker() const { return secondZone_; }
    QComboBox* leadTimePicker() const { return leadTime_; }
    QCheckBox* notificationsToggle() const { return notify_; }
    QCheckBox* chromeProfilesToggle() const { return chromeProfiles_; }
    QPushButton* signInButton() const { return signIn_; }
    QPushButton* cancelButton() const { return cancel_; }
    // The set-up section's controls; none when the installation has a client.
    QLineEdit* clientIDField() const { return clientID_; }
    QLineEdit* clientSecretField() const { return clientSecret_; }
    QPushButton* saveButton() const { return save_; }
    QLabel* readyLabel() const { return ready_; }
    QLabel* setupErrorLabel() const { return setupError_; }
    QString errorText() const;
    // Why "Add Google Account" waits, while it waits for a client.
    QLabel* waitsForSetupLabel() const { return waitsForSetup_; }
    // The sign-in page to open by hand, while no browser opened it.
    SignInAddress* signInAddress() const { return address_; }
    // The set-up's section; none when the installation has a client.
    SettingsGroup* setupSection() const { return setupSection_; }
    // The account rows' widgets, by the account's address.
    QWidget* accountRow(const QString& email) const;

signals:
    // Copy Address: the sign-in page's address for the clipboard.
    void copyRequested(const QString& text);

private:
    QWidget* makeAccounts();
    void addSetup();
    void makeTimeZones(SettingsGroup& group);
    void makeAlerts(SettingsGroup& group);
    QWidget* makeJoining();
    QWidget* makeSetup();
    void fillZonePicker(QComboBox& picker, const QString& firstTitle);
    void rebuildAccounts();
    void refresh();
    void saveSetup();

    CalendarService& calendar_;
    Preferences& preferences_;
    GoogleClientSetup& client_;
    Surroundings surroundings_;
    SettingsForm* form_;
    QVBoxLayout* accountRows_;
    QPushButton* signIn_;
    QPushButton* cancel_;
    QLabel* waitsForSetup_;
    SignInAddress* address_;
    QLabel* error_;
    QComboBox* displayZone_;
    QComboBox* secondZone_;
    QCheckBox* notify_;
    QComboBox* leadTime_;
    QCheckBox* chromeProfiles_;
    QLineEdit* clientID_ = nullptr;
    QLineEdit* clientSecret_ = nullptr;
    QPushButton* save_ = nullptr;
    QLabel* ready_ = nullptr;
    QLabel* setupError_ = nullptr;
    SettingsGroup* setupSection_ = nullptr;
    bool setupSaved_ = false;
    bool setupSaving_ = false;  // the keyring has not answered the Save yet
    bool setupFailed_ = false;
};

}  // namespace stashwell
