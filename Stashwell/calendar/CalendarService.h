#pragma once
// The calendar state: the connected accounts, the displayed week and its
// events, merged over the accounts and ordered by start.
// Stand-in of the calendar subsystem: keeps what it is given (accounts,
// calendars, events) and fetches nothing yet; the operations that will reach
// the network are virtual so that tests can watch them.
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QTimeZone>

#include <optional>

#include "calendar/CalendarAccount.h"
#include "calendar/CalendarEvent.h"
#include "calendar/CalendarInfo.h"
#include "calendar/CalendarViewMode.h"

namespace stashwell {

class CalendarService : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // The connected Google accounts, in the order they were added.
    const QList<CalendarAccount>& accounts() const { return accounts_; }
    // Accounts of these addresses, with no hidden calendars.
    void setAccounts(const QStringList& emails);

    // Each account's calendars as last read, by the account's address.
    const QHash<QString, QList<CalendarInfo>>& calendars() const { return calendars_; }
    void setCalendars(const QHash<QString, QList<CalendarInfo>>& calendars);

    // The displayed week's events of every account, ordered by start.
    const QList<CalendarEvent>& events() const { return events_; }
    void setEvents(const QList<CalendarEvent>& events);

    // The displayed week relative to the current one.
    int weekOffset() const { return weekOffset_; }
    void setWeekOffset(int offset);

    // The accounts whose Google access must be granted again.
    const QSet<QString>& needsReconnect() const { return needsReconnect_; }
    void setNeedsReconnect(const QSet<QString>& emails);
    // A refresh runs; when the shown events were fetched.
    bool isLoading() const { return loading_; }
    void setLoading(bool loading);
    const std::optional<QDateTime>& lastUpdated() const { return lastUpdated_; }
    void setLastUpdated(const std::optional<QDateTime>& at);
    // A browser sign-in is under way.
    bool isSigningIn() const { return signingIn_; }
    void setSigningIn(bool signingIn);

    // The display zone's identifier, empty for the computer's own zone.
    const QString& timeZoneID() const { return timeZoneID_; }
    void setTimeZoneID(const QString& id);
    // A second zone beside the first in the week grid, empty for none.
    const QString& secondaryTimeZoneID() const { return secondaryTimeZoneID_; }
    void setSecondaryTimeZoneID(const QString& id);
    // The zone timeZoneID names, else the computer's zone.
    QTimeZone timeZone() const;
    // None when unset, unknown or the display zone itself.
    std::optional<QTimeZone> secondaryTimeZone() const;

    CalendarViewMode viewMode() const { return viewMode_; }
    void setViewMode(CalendarViewMode mode);

    // The week on screen: from its first midnight to the next week's, in
    // the display zone, weeks starting on the locale's first weekday.
    struct Week {
        QDateTime start;
        QDateTime end;
    };
    Week visibleWeek() const;
    // "This week", "Next week", "Last week", else "3 Mar – 9 Mar".
    QString weekTitle() const;

    // Whether a Google sign-in can be offered (a client id and secret are
    // known to this build).
    bool isSignInConfigured() const { return signInConfigured_; }
    void setSignInConfigured(bool configured);

    // Why the last load or sign-in failed, for the calendar views.
    const std::optional<QString>& errorMessage() const { return errorMessage_; }
    void setErrorMessage(const std::optional<QString>& message);

    // Starts a refresh when there are accounts, none runs and the events are
    // a minute old or older; returns at once.
    virtual void refreshIfStale() {}
    // Fetches the displayed week for every account; failures end in
    // errorMessage(), never with the caller.
    virtual void refresh() {}
    // Starts connecting a Google account in the browser.
    virtual void signIn();
    // Ends a sign-in that waits for the browser, as cancelled (no message).
    virtual void cancelSignIn();
    // Forgets the account: its calendars, events and reconnect flag.
    virtual void removeAccount(const QString& email);
    // Shows (visible) or hides one calendar of a connected account.
    virtual void setCalendarHidden(const QString& calendarID, const QString& email, bool visible);
    // Fills the cache of the browser's profiles in the background.
    virtual void prefetchBrowserProfiles() {}
    // The name of the browser profile signed in to the address, when the
    // browser is installed and a profile matches.
    virtual std::optional<QString> browserProfileName(const QString& email) const;

    // The present moment, from which the visible week is counted.
    virtual QDateTime now() const { return QDateTime::currentDateTimeUtc(); }

signals:
    void accountsChanged(qsizetype count);
    void calendarsChanged();
    void eventsChanged();
    void weekOffsetChanged();
    void needsReconnectChanged();
    void loadingChanged();
    void signingInChanged();
    void timeZonesChanged();
    void viewModeChanged();
    void errorMessageChanged();
    // Any published state changed (accounts, events, week, error).
    void changed();

private:
    void storeAccounts(const QList<CalendarAccount>& accounts);

    QList<CalendarAccount> accounts_;
    QHash<QString, QList<CalendarInfo>> calendars_;
    QList<CalendarEvent> events_;
    int weekOffset_ = 0;
    QSet<QString> needsReconnect_;
    bool loading_ = false;
    std::optional<QDateTime> lastUpdated_;
    bool signingIn_ = false;
    QString timeZoneID_;
    QString secondaryTimeZoneID_;
    CalendarViewMode viewMode_ = CalendarViewMode::grid;
    bool signInConfigured_ = false;
    std::optional<QString> errorMessage_;
};

}  // namespace stashwell
