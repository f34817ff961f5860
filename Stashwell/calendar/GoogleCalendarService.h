#pragma once
// The calendar read from Google: the accounts are stored in the settings
// with their tokens in the keyring, and the events of the week on screen
// are merged over the accounts, de-duplicated and ordered by start. Weeks
// once fetched are kept, so paging shows them at once.
// Main thread only.
#include <QHash>
#include <QStringList>

#include <memory>

#include "calendar/CalendarService.h"
#include "calendar/GoogleAuth.h"

namespace stashwell {

class ChromeProfiles;
class WorkQueue;

class GoogleCalendarService final : public CalendarService {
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
    // What reading one account gave: its calendars and events, or the error.
    using AccountResult = GoogleResult<std::pair<QList<CalendarInfo>, QList<CalendarEvent>>>;

    // Google's public holiday calendars: listed, never fetched.
    static inline const QString holidaySuffix = QStringLiteral("#holiday@group.v.calendar.google.com");
    static inline const QString unreachableMessage =
        QStringLiteral("Couldn't reach Google Calendar. Check your connection and try again.");
    static constexpr double staleSeconds = 60;

    // Reads the view settings and the stored accounts; starts nothing.
    explicit GoogleCalendarService(GoogleAuth::Backends google, BrowserProfiles browser = {},
                                   QObject* parent = nullptr);
    ~GoogleCalendarService() override;

    GoogleAuth& auth() { return *auth_; }
    // Google's answers are parsed on `queue` from now on, off the main thread.
    void parseAnswersOn(WorkQueue& queue);

    const QList<CalendarAccount>& accounts() const override { return accounts_; }
    const QMap<QString, QList<CalendarInfo>>& calendars() const override { return calendars_; }
    const QList<CalendarEvent>& events() const override { return events_; }
    bool isLoading() const override { return isLoading_; }
    const std::optional<QDateTime>& lastUpdated() const override { return lastUpdated_; }
    const QSet<QString>& needsReconnect() const override { return needsReconnect_; }
    const std::optional<QString>& errorMessage() const override { return errorMessage_; }
    bool isSigningIn() const override { return isSigningIn_; }
    const std::optional<QUrl>& unopenedSignInPage() const override { return unopenedSignInPage_; }
    bool isSignInConfigured() const override;

    int weekOffset() const override { return weekOffset_; }
    void setWeekOffset(int offset) override;
    const QString& timeZoneID() const override { return timeZoneID_; }
    void setTimeZoneID(const QString& identifier) override;
    CalendarViewMode viewMode() const override { return viewMode_; }
    void setViewMode(CalendarViewMode mode) override;
    const QString& secondaryTimeZoneID() const override { return secondaryTimeZoneID_; }
    void setSecondaryTimeZoneID(const QString& identifier) override;

    // The weeks fetched so far, by their start in ms since 1970.
    const QHash<qint64, CachedWeek>& weekCache() const { return weekCache_; }

    void refreshIfStale() override;
    void refresh(std::function<void()> done = nullptr) override;
    void signIn() override;
    void cancelSignIn() override;
    void removeAccount(const QString& email) override;
    void setCalendarHidden(const QString& calendarID, const QString& email, bool visible) override;
    void upcomingEvents(double seconds, QObject* context,
                        std::function<void(std::optional<QList<CalendarEvent>>)> done) override;

    void prefetchBrowserProfiles() override;
    std::optional<QString> browserProfileName(const QString& email) const override;

private:
    struct RefreshRun;
    // Each stores one value and announces it when it changed.
    void setLoading(bool loading);
    void setEventsAndTime(const QList<CalendarEvent>& events, const std::optional<QDateTime>& at);
    void setError(const std::optional<QString>& message);
    void setReconnect(const QSet<QString>& emails);
    void setSigningIn(bool signingIn);
    void setUnopenedSignInPage(const std::optional<QUrl>& page);
    void setCalendars(const QMap<QString, QList<CalendarInfo>>& calendars);
    void updateSignInConfigured();

    void showCachedWeek();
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
    bool signInConfigured_ = false;  // as last announced
    int weekOffset_ = 0;
    QString timeZoneID_;
    CalendarViewMode viewMode_ = CalendarViewMode::grid;
    QString secondaryTimeZoneID_;
    QHash<qint64, CachedWeek> weekCache_;  // by the week's start, in ms since 1970
};

}  // namespace stashwell
