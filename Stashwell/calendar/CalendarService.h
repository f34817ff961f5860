#pragma once
// The calendar as the palette, its views and the meeting alerts see it: the
// connected accounts and their calendars, the events of the week on screen,
// the loading, error and reconnect state, and the user's view settings
// (week, display zone, second zone, grid or list). GoogleCalendarService
// reads it from Google; tests and screenshots give a fake.
// Main thread only. Each value is announced on its own signal, and only
// when it changed.
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimeZone>
#include <QUrl>

#include <functional>
#include <optional>

#include "calendar/CalendarAccount.h"
#include "calendar/CalendarEvent.h"
#include "calendar/CalendarInfo.h"
#include "calendar/CalendarViewMode.h"

namespace stashwell {

class Clock;

class CalendarService : public QObject {
    Q_OBJECT

public:
    struct Week {
        QDateTime start;
        QDateTime end;
    };

    // The clock tells which week is the current one.
    explicit CalendarService(Clock& clock, QObject* parent = nullptr);
    ~CalendarService() override;

    // The connected accounts, in the order they were added.
    virtual const QList<CalendarAccount>& accounts() const = 0;
    // Each account's calendars as last read, hidden and holiday ones too.
    virtual const QMap<QString, QList<CalendarInfo>>& calendars() const = 0;
    // The visible week's events of every account, ordered by start.
    virtual const QList<CalendarEvent>& events() const = 0;
    virtual bool isLoading() const = 0;
    virtual const std::optional<QDateTime>& lastUpdated() const = 0;
    // Accounts whose Google access must be granted again.
    virtual const QSet<QString>& needsReconnect() const = 0;
    // Why the last load or sign-in failed, for the calendar views.
    virtual const std::optional<QString>& errorMessage() const = 0;
    virtual bool isSigningIn() const = 0;
    // The sign-in page, while a sign-in waits whose browser did not open:
    // the user opens it themselves.
    virtual const std::optional<QUrl>& unopenedSignInPage() const = 0;
    // Whether a Google sign-in can be offered (a client is configured).
    virtual bool isSignInConfigured() const = 0;

    // The visible week relative to the current one; a change shows the
    // cached events of the new week at once.
    virtual int weekOffset() const = 0;
    virtual void setWeekOffset(int offset) = 0;
    // The display zone's identifier; empty for the system's zone. A change
    // empties the cache and refreshes.
    virtual const QString& timeZoneID() const = 0;
    virtual void setTimeZoneID(const QString& identifier) = 0;
    virtual CalendarViewMode viewMode() const = 0;
    virtual void setViewMode(CalendarViewMode mode) = 0;
    // A second zone shown beside the first; empty for none.
    virtual const QString& secondaryTimeZoneID() const = 0;
    virtual void setSecondaryTimeZoneID(const QString& identifier) = 0;

    // The display zone (the system's when the identifier is empty or
    // unknown), and the second zone unless it is none, unknown or the same.
    QTimeZone timeZone() const;
    std::optional<QTimeZone> secondaryTimeZone() const;
    // The week on screen, from midnight of the locale's first day in the
    // display zone.
    Week visibleWeek() const;
    QString weekTitle() const;

    // Starts a refresh when there are accounts, none runs and the events are
    // a minute old or older; returns at once.
    virtual void refreshIfStale() = 0;
    // Fetches the visible week for every account; failures end in
    // errorMessage() and needsReconnect(), never with the caller. `done`
    // runs when it has ended (at once when it did not start).
    virtual void refresh(std::function<void()> done = nullptr) = 0;
    // Connects (or reconnects) a Google account in the browser.
    virtual void signIn() = 0;
    // Ends a sign-in that waits for the browser.
    virtual void cancelSignIn() = 0;
    virtual void removeAccount(const QString& email) = 0;
    virtual void setCalendarHidden(const QString& calendarID, const QString& email, bool visible) = 0;
    // The coming events of every account that could be read, from an hour
    // ago to `seconds` ahead; none when accounts exist but none was read.
    virtual void upcomingEvents(double seconds, QObject* context,
                                std::function<void(std::optional<QList<CalendarEvent>>)> done) = 0;

    // Fills the cache of the browser's profiles in the background.
    virtual void prefetchBrowserProfiles() = 0;
    // The name of the browser profile signed in to the address, when the
    // browser is installed and a profile matches.
    virtual std::optional<QString> browserProfileName(const QString& email) const = 0;

signals:
    void accountsChanged(qsizetype count);
    void calendarsChanged();
    void eventsChanged();
    void isLoadingChanged(bool loading);
    void lastUpdatedChanged();
    void needsReconnectChanged();
    void errorMessageChanged();
    void isSigningInChanged(bool signingIn);
    void unopenedSignInPageChanged();
    void signInConfiguredChanged(bool configured);
    void weekOffsetChanged(int offset);
    void timeZoneIDChanged(const QString& identifier);
    void viewModeChanged(CalendarViewMode mode);
    void secondaryTimeZoneIDChanged(const QString& identifier);

private:
    Clock& clock_;
};

}  // namespace stashwell
