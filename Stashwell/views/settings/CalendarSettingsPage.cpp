#include "views/settings/CalendarSettingsPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "calendar/CalendarService.h"
#include "calendar/CalendarSettings.h"
#include "calendar/GoogleClientSetup.h"
#include "calendar/TimeZoneLabels.h"
#include "foundation/Preferences.h"
#include "platform/Symbols.h"
#include "views/kit/ColorDot.h"
#include "views/kit/EventColor.h"
#include "views/kit/PlainLabel.h"
#include "views/kit/SignInAddress.h"
#include "views/kit/TextColor.h"
#include "views/kit/Theme.h"
#include "views/settings/SettingsForm.h"

namespace stashwell {

namespace {

QLabel* caption(QWidget* parent, const QString& text, const QColor& color, const QString& name = {}) {
    QLabel* label = plainLabel(parent, Theme::captionFont(), name);
    label->setText(text);
    label->setWordWrap(true);
    setTextColor(*label, color);
    return label;
}

QPushButton* smallButton(QWidget* parent, const QString& title) {
    auto* button = new QPushButton(title, parent);
    button->setFont(Theme::font(11));
    button->setAccessibleName(title);
    return button;
}

}  // namespace

CalendarSettingsPage::CalendarSettingsPage(CalendarService& calendar, Preferences& preferences,
                                           GoogleClientSetup& client, QWidget* parent)
    : CalendarSettingsPage(calendar, preferences, client, Surroundings{}, parent) {}

CalendarSettingsPage::CalendarSettingsPage(CalendarService& calendar, Preferences& preferences,
                                           GoogleClientSetup& client, Surroundings surroundings,
                                           QWidget* parent)
    : QWidget(parent),
      calendar_(calendar),
      preferences_(preferences),
      client_(client),
      surroundings_(std::move(surroundings)) {
    setObjectName(QStringLiteral("calendarSettingsPage"));
    setAccessibleName(QStringLiteral("Calendar settings"));
    // The same scrolling form as every other page: at the panel's fixed
    // size the sections keep their heights and the page scrolls.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    form_ = new SettingsForm(QStringLiteral("calendarForm"), this);
    layout->addWidget(form_);
    form_
        ->addSection(QStringLiteral("Google accounts"),
                     QStringLiteral("Add every Google account you have meetings on. Stashwell reads your "
                                    "calendars directly from Google, read-only, and keeps the sign-ins in "
                                    "your keyring. Nothing is sent anywhere else."))
        ->addRow(makeAccounts());
    // While no client is set up, the set-up is the page's first task: it
    // follows the accounts, in view with the button that waits for it.
    const bool setupFirst = !client_.hasBundledClientID() && !client_.isConfigured();
    if (setupFirst) addSetup();
    makeTimeZones(
        *form_->addSection(QStringLiteral("Time zone"),
                           QStringLiteral("Your computer's time zone unless you pick another, handy "
                                          "when you're travelling or working to a client's clock.")));
    makeAlerts(
        *form_->addSection(QStringLiteral("Meeting alerts"),
                           QStringLiteral("A notification pops up just before a meeting starts. Click "
                                          "it to join: it opens the call the same way \u21a9 does here.")));
    form_->addSection(QStringLiteral("Joining meetings"))->addRow(makeJoining());
    if (!client_.hasBundledClientID() && !setupFirst) addSetup();

    for (auto signal : {&CalendarService::calendarsChanged, &CalendarService::needsReconnectChanged})
        connect(&calendar_, signal, this, &CalendarSettingsPage::rebuildAccounts);
    connect(&calendar_, &CalendarService::accountsChanged, this, &CalendarSettingsPage::rebuildAccounts);
    connect(&calendar_, &CalendarService::isSigningInChanged, this, &CalendarSettingsPage::refresh);
    // The keyring answers with the stored secret after the page is built.
    connect(&calendar_, &CalendarService::signInConfiguredChanged, this, &CalendarSettingsPage::refresh);
    connect(&calendar_, &CalendarService::errorMessageChanged, this, &CalendarSettingsPage::refresh);
    connect(&calendar_, &CalendarService::timeZoneIDChanged, this, &CalendarSettingsPage::refresh);
    connect(&calendar_, &CalendarService::secondaryTimeZoneIDChanged, this, &CalendarSettingsPage::refresh);
    connect(&preferences_, &Preferences::changed, this, &CalendarSettingsPage::refresh);
    rebuildAccounts();
    refresh();
}

QWidget* CalendarSettingsPage::makeAccounts() {
    const Theme& theme = Theme::of(*this);
    auto* content = new QWidget(form_->content());
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* rows = new QWidget(content);
    accountRows_ = new QVBoxLayout(rows);
    accountRows_->setContentsMargins(0, 0, 0, 0);
    accountRows_->setSpacing(4);
    column->addWidget(rows);
    auto* buttons = new QHBoxLayout;
    signIn_ = new QPushButton(QStringLiteral("Add Google Account"), content);
    connect(signIn_, &QPushButton::clicked, &calendar_, &CalendarService::signIn);
    buttons->addWidget(signIn_);
    cancel_ = new QPushButton(QStringLiteral("Cancel"), content);
    cancel_->setAccessibleName(QStringLiteral("Cancel"));
    connect(cancel_, &QPushButton::clicked, &calendar_, &CalendarService::cancelSignIn);
    buttons->addWidget(cancel_);
    buttons->addStretch(1);
    column->addLayout(buttons);
    // Why the button waits, while it waits for a client.
    waitsForSetup_ =
        caption(content,
                client_.hasBundledClientID()
                    ? QStringLiteral("Google sign-in isn't set up in this installation yet.")
                    : QStringLiteral("Waits for the one-time Google sign-in setup below: paste your "
                                     "client's ID and secret there, then click Save."),
                theme.secondary(), QStringLiteral("signInWaits"));
    column->addWidget(waitsForSetup_);
    // Without a browser, the sign-in page to open by hand.
    address_ = new SignInAddress(calendar_, Qt::AlignLeft, content);
    connect(address_, &SignInAddress::copyRequested, this, &CalendarSettingsPage::copyRequested);
    column->addWidget(address_);
    error_ = caption(content, {}, theme.redText(), QStringLiteral("signInError"));
    column->addWidget(error_);
    return content;
}

QWidget* CalendarSettingsPage::accountRow(const QString& email) const {
    for (QWidget* row : findChildren<QWidget*>(QStringLiteral("accountRow")))
        if (row->property("email").toString() == email) return row;
    return nullptr;
}

void CalendarSettingsPage::rebuildAccounts() {
    while (QLayoutItem* item = accountRows_->takeAt(0)) {
        if (QWidget* old = item->widget()) {
            old->hide();
            old->setParent(nullptr);
            old->deleteLater();
        }
        delete item;
    }
    const Theme& theme = Theme::of(*this);
    for (const CalendarAccount& account : calendar_.accounts()) {
        auto* row = new QWidget(accountRows_->parentWidget());
        row->setObjectName(QStringLiteral("accountRow"));
        row->setProperty("email", account.email);
        auto* column = new QVBoxLayout(row);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(4);
        auto* label = new QHBoxLayout;
        auto* disclose = new QToolButton(row);
        disclose->setObjectName(QStringLiteral("disclose"));
        disclose->setArrowType(Qt::RightArrow);
        disclose->setCheckable(true);
        disclose->setAutoRaise(true);
        disclose->setAccessibleName(QStringLiteral("Calendars of ") + account.email);
        label->addWidget(disclose);
        auto* person = new QLabel(row);
        person->setPixmap(symbols::icon(QStringLiteral("person.crop.circle.fill"), theme.secondary())
                              .pixmap(QSize(16, 16), devicePixelRatioF()));
        label->addWidget(person);
        QLabel* email = plainLabel(row, Theme::font(13), QStringLiteral("accountEmail"));
        email->setText(account.email);
        setTextColor(*email, theme.primary());
        label->addWidget(email);
        const bool reconnect = calendar_.needsReconnect().contains(account.email);
        if (reconnect)
            label->addWidget(caption(row, QStringLiteral("needs to reconnect"), theme.orangeText()));
        label->addStretch(1);
        if (reconnect) {
            QPushButton* again = smallButton(row, QStringLiteral("Reconnect"));
            connect(again, &QPushButton::clicked, &calendar_, &CalendarService::signIn);
            label->addWidget(again);
        }
        QPushButton* remove = smallButton(row, QStringLiteral("Remove"));
        remove->setAccessibleName(QStringLiteral("Remove ") + account.email);
        connect(remove, &QPushButton::clicked, this,
                [this, address = account.email] { calendar_.removeAccount(address); });
        label->addWidget(remove);
        column->addLayout(label);

        auto* calendars = new QWidget(row);
        calendars->setObjectName(QStringLiteral("accountCalendars"));
        auto* list = new QVBoxLayout(calendars);
        list->setContentsMargins(28, 0, 0, 4);
        list->setSpacing(2);
        const QList<CalendarInfo> infos = calendar_.calendars().value(account.email);
        if (infos.isEmpty())
            list->addWidget(caption(calendars,
                                    QStringLiteral("Open the Calendar tab to load this account's calendars."),
                                    theme.secondary(), QStringLiteral("calendarsHint")));
        for (const CalendarInfo& info : infos) {
            auto* line = new QHBoxLayout;
            line->setSpacing(6);
            auto* toggle = new QCheckBox(calendars);
            toggle->setObjectName(QStringLiteral("calendarToggle"));
            toggle->setAccessibleName(info.name);
            toggle->setChecked(!account.hiddenCalendarIDs.contains(info.id));
            connect(toggle, &QCheckBox::toggled, this,
                    [this, id = info.id, address = account.email](bool on) {
                        calendar_.setCalendarHidden(id, address, on);
                    });
            line->addWidget(toggle);
            line->addWidget(new ColorDot(resolvedColor(info.color, theme), 8, calendars));
            QLabel* name = plainLabel(calendars, Theme::font(12.5));
            name->setText(info.name);
            setTextColor(*name, theme.primary());
            line->addWidget(name);
            line->addStretch(1);
            list->addLayout(line);
        }
        calendars->setVisible(false);
        connect(disclose, &QToolButton::toggled, calendars, [calendars, disclose](bool open) {
            calendars->setVisible(open);
            disclose->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
        });
        column->addWidget(calendars);
        accountRows_->addWidget(row);
    }
}

void CalendarSettingsPage::fillZonePicker(QComboBox& picker, const QString& firstTitle) {
    picker.addItem(firstTitle, QString());
    picker.insertSeparator(picker.count());
    const QStringList& common = CalendarSettings::commonTimeZones();
    for (const QString& id : common) picker.addItem(timeZoneLabel(id), id);
    picker.insertSeparator(picker.count());
    for (const QString& id : CalendarSettings::selectableTimeZones(surroundings_.systemZones()))
        if (!common.contains(id)) picker.addItem(timeZoneLabel(id), id);
}

void CalendarSettingsPage::makeTimeZones(SettingsGroup& group) {
    QWidget* content = form_->content();
    const auto pickerRow = [&](const QString& title, QComboBox* picker) {
        picker->setAccessibleName(title);
        picker->setMaximumWidth(320);
        group.addRow(labelledRow(title, picker, content));
    };
    displayZone_ = new QComboBox(content);
    fillZonePicker(*displayZone_, QStringLiteral("Computer's time zone \u00b7 ") +
                                      timeZoneLabel(QString::fromUtf8(surroundings_.localZoneId())));
    pickerRow(QStringLiteral("Show times in"), displayZone_);
    secondZone_ = new QComboBox(content);
    fillZonePicker(*secondZone_, QStringLiteral("None"));
    pickerRow(QStringLiteral("Second time zone in the grid"), secondZone_);
    connect(displayZone_, &QComboBox::activated, this,
            [this](int index) { calendar_.setTimeZoneID(displayZone_->itemData(index).toString()); });
    connect(secondZone_, &QComboBox::activated, this,
            [this](int index) { calendar_.setSecondaryTimeZoneID(secondZone_->itemData(index).toString()); });
}

const QList<qint64>& CalendarSettingsPage::leadTimes() {
    static const QList<qint64> seconds{15, 30, 60, 120, 300};
    return seconds;
}

QString CalendarSettingsPage::leadTimeText(qint64 seconds) {
    if (seconds == 60) return QStringLiteral("1 minute");
    if (seconds > 59) return QStringLiteral("%1 minutes").arg(seconds / 60);
    return QStringLiteral("%1 seconds").arg(seconds);
}

void CalendarSettingsPage::makeAlerts(SettingsGroup& group) {
    QWidget* content = form_->content();
    notify_ = new QCheckBox(QStringLiteral("Notify me before each meeting"), content);
    notify_->setAccessibleName(notify_->text());
    connect(notify_, &QCheckBox::toggled, this,
            [this](bool on) { preferences_.set(pref::meetingNotificationsEnabled, on); });
    group.addRow(notify_);
    leadTime_ = new QComboBox(content);
    leadTime_->setAccessibleName(QStringLiteral("How early"));
    for (qint64 seconds : leadTimes())
        leadTime_->addItem(leadTimeText(seconds) + QStringLiteral(" before"), seconds);
    connect(leadTime_, &QComboBox::activated, this, [this](int index) {
        preferences_.set(pref::meetingNotificationLeadSeconds, leadTime_->itemData(index).toLongLong());
    });
    group.addRow(labelledRow(QStringLiteral("How early"), leadTime_, content));
}

QWidget* CalendarSettingsPage::makeJoining() {
    auto* content = new QWidget(form_->content());
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    chromeProfiles_ = new QCheckBox(
        QStringLiteral("Open Google Meet in the Chrome profile signed in to that account"), content);
    chromeProfiles_->setAccessibleName(chromeProfiles_->text());
    connect(chromeProfiles_, &QCheckBox::toggled, this,
            [this](bool on) { preferences_.set(pref::calendarChromeProfiles, on); });
    column->addWidget(chromeProfiles_);
    column->addWidget(
        caption(content,
                QStringLiteral("Stashwell checks which Chrome profile each Google account is signed in "
                               "to (read from Chrome's settings on this computer). Zoom and Teams open "
                               "in their apps; other links in your browser."),
                Theme::of(*this).secondary()));
    return content;
}

void CalendarSettingsPage::addSetup() {
    setupSection_ =
        form_->addSection(QStringLiteral("Google sign-in setup"),
                          QStringLiteral("One time: in Google Cloud Console, create a project, enable the "
                                         "Google Calendar API, set up the OAuth consent screen, then create "
                                         "an OAuth client of type \u201cDesktop app\u201d and paste its ID "
                                         "and secret here."));
    setupSection_->addRow(makeSetup());
}

QWidget* CalendarSettingsPage::makeSetup() {
    const Theme& theme = Theme::of(*this);
    auto* content = new QWidget(form_->content());
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    clientID_ = new QLineEdit(client_.storedClientID(), content);
    clientID_->setPlaceholderText(QStringLiteral("Client ID"));
    clientID_->setAccessibleName(QStringLiteral("Client ID"));
    column->addWidget(clientID_);
    clientSecret_ = new QLineEdit(content);
    clientSecret_->setEchoMode(QLineEdit::Password);
    column->addWidget(clientSecret_);
    auto* row = new QHBoxLayout;
    save_ = new QPushButton(QStringLiteral("Save"), content);
    save_->setAccessibleName(QStringLiteral("Save"));
    row->addWidget(save_);
    ready_ = caption(content, QStringLiteral("\u2714 Ready"), theme.greenText(), QStringLiteral("ready"));
    row->addWidget(ready_);
    setupError_ = caption(content, QStringLiteral("Stashwell couldn't save the sign-in setup."),
                          theme.redText(), QStringLiteral("setupError"));
    row->addWidget(setupError_, 1);
    row->addStretch(1);
    column->addLayout(row);
    connect(clientID_, &QLineEdit::textChanged, this, &CalendarSettingsPage::refresh);
    connect(save_, &QPushButton::clicked, this, &CalendarSettingsPage::saveSetup);
    return content;
}

void CalendarSettingsPage::saveSetup() {
    // A secret field of white space only is no new secret: the stored one stays.
    const QString typed = GoogleClientSetup::trimmedField(clientSecret_->text());
    const QString secret = typed.isEmpty() ? client_.storedSecret().value_or(QString()) : typed;
    // The keyring answers later (a locked one once it is unlocked); the
    // button waits for it.
    setupSaving_ = true;
    refresh();
    client_.saveClientConfiguration(clientID_->text(), secret, this, [this](bool saved) {
        setupSaving_ = false;
        setupSaved_ = saved;
        setupFailed_ = !saved;
        if (saved) clientSecret_->clear();
        refresh();
    });
}

QString CalendarSettingsPage::errorText() const {
    return error_->isVisibleTo(this) ? error_->text() : QString();
}

void CalendarSettingsPage::refresh() {
    const bool signingIn = calendar_.isSigningIn();
    signIn_->setText(signingIn ? QStringLiteral("Waiting for Google\u2026")
                               : QStringLiteral("Add Google Account"));
    signIn_->setAccessibleName(signIn_->text());
    const bool configured = client_.isConfigured();
    signIn_->setEnabled(!signingIn && configured);
    waitsForSetup_->setVisible(!signingIn && !configured);
    cancel_->setVisible(signingIn);
    error_->setText(calendar_.errorMessage().value_or(QString()));
    error_->setVisible(calendar_.errorMessage().has_value());

    displayZone_->setCurrentIndex(std::max(0, displayZone_->findData(calendar_.timeZoneID())));
    secondZone_->setCurrentIndex(std::max(0, secondZone_->findData(calendar_.secondaryTimeZoneID())));
    const bool notifying = preferences_.get(pref::meetingNotificationsEnabled);
    notify_->setChecked(notifying);
    leadTime_->setEnabled(notifying);
    leadTime_->setCurrentIndex(leadTime_->findData(preferences_.get(pref::meetingNotificationLeadSeconds)));
    chromeProfiles_->setChecked(preferences_.get(pref::calendarChromeProfiles));

    if (!clientID_) return;
    const QString secretTitle =
        client_.storedSecret() ? QStringLiteral("Client secret (saved)") : QStringLiteral("Client secret");
    clientSecret_->setPlaceholderText(secretTitle);
    clientSecret_->setAccessibleName(secretTitle);
    save_->setEnabled(!setupSaving_ && !GoogleClientSetup::trimmedField(clientID_->text()).isEmpty());
    ready_->setVisible(!setupFailed_ && (setupSaved_ || client_.isConfigured()));
    setupError_->setVisible(setupFailed_);
}

}  // namespace stashwell
