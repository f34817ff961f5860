#pragma once
// The calendar state of the palette: the connected Google accounts and their
// calendars, the events of the week on screen (merged over the accounts,
// de-duplicated and ordered by start), the loading, error and reconnect
// state, and the user's view settings (week, display zone, second zone, grid
// or list). Weeks once fetched are kept, so paging shows them at once.
// Main thread only; every value has its own change signal, and changed()
// follows each of them.
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimeZone>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

#include "calendar/CalendarAccount.h"
#include "calendar/CalendarEvent.h"
#include "calendar/CalendarInfo.h"
#include "calendar/CalendarViewMode.h"
#include "calendar/GoogleAuth.h"

namespace stashwell {

class ChromeProfiles;
class WorkQueue;

class CalendarService : public QObject {
    Q_OBJECT

public:
    // The browser profiles that Google links open in; null without a
    // browser. An empty {} gives nulls.
    struct BrowserProfiles {
        ChromeProfiles* profiles;
        WorkQueue* readQueue;  // where the profiles are read ahead
    };
    struct CachedWeek {
        QList<CalendarEvent> events;
        QDateTime at;
    };
    struct Week {
        QDateTime start;
        QDateTime end;
    };
    // What reading one account gave: its calendars and events, or the error.
    using AccountResult = GoogleResult<std::pair<QList<CalendarInfo>, QList<CalendarEvent>>>;

    // Google's public holiday calendars: listed, never fetched.
    static inline const QString holidaySuffix = QStringLiteral("#holiday@group.v.calendar.google.com");
    static inline const QString unreachableMessage =
        QStringLiteral("Couldn't reach Google Calendar. Check your connection and try again.");
    static constexpr double staleSeconds = 60;

    // Reads the view settings and the stored accounts; starts nothing.
    explicit CalendarService(GoogleAuth::Backends google, BrowserProfiles browser = {},
                             QObject* parent = nullptr);
    ~CalendarService() override;

    GoogleAuth& auth() { return *auth_; }
    // Google's answers are parsed on `queue` from now on, off the main thread.
    void parseAnswersOn(WorkQueue& queue);

    // The connected accounts, in the order they were added.
    const QList<CalendarAccount>& accounts() const { return accounts_; }
    // Each account's calendars as last read, hidden and holiday ones too.
    const QMap<QString, QList<CalendarInfo>>& calendars() const { return calendars_; }
    // The visible week's events of every account, ordered by start.
    const QList<CalendarEvent>& events() const { return events_; }
    bool isLoading() const { return isLoading_; }
    const std::optional<QDateTime>& lastUpdated() const { return lastUpdated_; }
    // Accounts whose Google access must be granted again.
    const QSet<QString>& needsReconnect() const { return needsReconnect_; }
    // Why the last load or sign-in failed, for the calendar views.
    const std::optional<QString>& errorMessage() const { return errorMessage_; }
    bool isSigningIn() const { return isSigningIn_; }
    // The sign-in page, while a sign-in waits whose browser did not open:
    // the user opens it themselves.
    const std::optional<QUrl>& unopenedSignInPage() const { return unopenedSignInPage_; }

    // The visible week relative to the current one; a change shows the
    // cached events of the new week at once.
    int weekOffset() const { return weekOffset_; }
    void setWeekOffset(int offset);
    // The display zone's identifier; empty for the system's zone. A change
    // empties the cache and refreshes.
    const QString& timeZoneID() const { return timeZoneID_; }
    void setTimeZoneID(const QString& identifier);
    CalendarViewMode viewMode() const { return viewMode_; }
    void setViewMode(CalendarViewMode mode);
    // A second zone shown beside the first; empty for none.
    const QString& secondaryTimeZoneID() const { return secondaryTimeZoneID_; }
    void setSecondaryTimeZoneID(const QString& identifier);

    QTimeZone timeZone() const;
    std::optional<QTimeZone> secondaryTimeZone() const;
    Week visibleWeek() const;
    QString weekTitle() const;
    const QHash<qint64, CachedWeek>& weekCache() const { return weekCache_; }

    // Whether a Google sign-in can be offered (a client is configured).
    bool isSignInConfigured() const;
    // Stands in for the client configuration (screenshots and tests).
    void setSignInConfigured(bool configured);

    // Puts accounts and events in place without Google (screenshots and
    // tests); the accounts are not stored.
    void setAccounts(const QStringList& emails);
    void setEvents(const QList<CalendarEvent>& events);

    void showCachedWeek();
    // Starts a refresh when there are accounts, none runs and the events are
    // a minute old or older; returns at once.
    virtual void refreshIfStale();
    // Fetches the visible week for every account; failures end in
    // errorMessage() and needsReconnect(), never with the caller. `done`
    // runs when it has ended (at once when it did not start).
    virtual void refresh(std::function<void()> done = nullptr);
    // Connects (or reconnects) a Google account in the browser.
    virtual void signIn();
    // Ends a sign-in that waits for the browser.
    virtual void cancelSignIn();
    void removeAccount(const QString& email);
    void setCalendarHidden(const QString& calendarID, const QString& email, bool visible);
    // The coming events of every account that could be read, from an hour
    // ago to `seconds` ahead; none when accounts exist but none was read.
    void upcomingEvents(double seconds, QObject* context,
                        std::function<void(std::optional<QList<CalendarEvent>>)> done);

    // Fills the cache of the browser's profiles in the background.
    virtual void prefetchBrowserProfiles();
    // The name of the browser profile signed in to the address, when the
    // browser is installed and a profile matches.
    virtual std::optional<QString> browserProfileName(const QString& email) const;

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
    void weekOffsetChanged(int offset);
    void timeZoneIDChanged(const QString& identifier);
    void viewModeChanged(CalendarViewMode mode);
    void secondaryTimeZoneIDChanged(const QString& identifier);
    // Follows every signal above.
    void changed();

protected:
    // Each stores and announces one value; tests and screenshots put a
    // state in place through them.
    void setLoading(bool loading);
    void setEventsAndTime(const QList<CalendarEvent>& events, const std::optional<QDateTime>& at);
    void setError(const std::optional<QString>& message);
    void setReconnect(const QSet<QString>& emails);
    void setSigningIn(bool signingIn);
    void setUnopenedSignInPage(const std::optional<QUrl>& page);
    void setCalendars(const QMap<QString, QList<CalendarInfo>>& calendars);

private:
    struct RefreshRun;
    // refreshIfStale() and refresh() for the service's own use.
    void startRefreshIfStale();
    void runRefresh(std::function<void()> done = nullptr);
    void saveAccounts();
    void readAccount(const QString& email, const QSet<QString>& hidden, const Week& range, bool mayRetry,
                     std::function<void(AccountResult, bool tokenFailed)> done);
    void fetchAccount(const QString& email, const QString& token, const QSet<QString>& hidden,
                      const Week& range, std::function<void(AccountResult)> done);
    void finishRefresh(const std::shared_ptr<RefreshRun>& run);
    void dropEventsOf(const std::function<bool(const CalendarEvent&)>& dropped);

    std::unique_ptr<GoogleAuth> auth_;
    GoogleCalendarRequests requests_;
    Clock& clock_;
    UserDefaults& defaults_;
    BrowserProfiles browser_;
    QList<CalendarAccount> accounts_;
    QMap<QString, QList<CalendarInfo>> calendars_;
    QList<CalendarEvent> events_;
    bool isLoading_ = false;
    std::optional<QDateTime> lastUpdated_;
    QSet<QString> needsReconnect_;
    std::optional<QString> errorMessage_;
    bool isSigningIn_ = false;
    std::optional<QUrl> unopenedSignInPage_;
    int weekOffset_ = 0;
    QString timeZoneID_;
    CalendarViewMode viewMode_ = CalendarViewMode::grid;
    QString secondaryTimeZoneID_;
    QHash<qint64, CachedWeek> weekCache_;  // by the week's start, in ms since 1970
    std::optional<bool> signInConfiguredOverride_;
};

}  // namespace stashwell
