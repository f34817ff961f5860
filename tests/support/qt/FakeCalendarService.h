#pragma once
// A calendar without Google for the palette's tests and screenshots: the
// test puts the accounts, events and states in place, and the operations
// that would reach Google are counted instead.
#include <QStringList>

#include "calendar/CalendarService.h"

namespace palettetest {

class FakeCalendarService final : public stashwell::CalendarService {
    Q_OBJECT

public:
    using CalendarAccount = stashwell::CalendarAccount;
    using CalendarEvent = stashwell::CalendarEvent;
    using CalendarInfo = stashwell::CalendarInfo;
    using CalendarViewMode = stashwell::CalendarViewMode;

    explicit FakeCalendarService(stashwell::Clock& clock, QObject* parent = nullptr);

    const QList<CalendarAccount>& accounts() const override { return accounts_; }
    const QMap<QString, QList<CalendarInfo>>& calendars() const override { return calendars_; }
    const QList<CalendarEvent>& events() const override { return events_; }
    bool isLoading() const override { return isLoading_; }
    const std::optional<QDateTime>& lastUpdated() const override { return lastUpdated_; }
    const QSet<QString>& needsReconnect() const override { return needsReconnect_; }
    const std::optional<QString>& errorMessage() const override { return errorMessage_; }
    bool isSigningIn() const override { return isSigningIn_; }
    const std::optional<QUrl>& unopenedSignInPage() const override { return unopenedSignInPage_; }
    bool isSignInConfigured() const override { return signInConfigured_; }

    int weekOffset() const override { return weekOffset_; }
    // Another week shows none of the events until the test puts some in place.
    void setWeekOffset(int offset) override;
    const QString& timeZoneID() const override { return timeZoneID_; }
    void setTimeZoneID(const QString& identifier) override;
    CalendarViewMode viewMode() const override { return viewMode_; }
    void setViewMode(CalendarViewMode mode) override;
    const QString& secondaryTimeZoneID() const override { return secondaryTimeZoneID_; }
    void setSecondaryTimeZoneID(const QString& identifier) override;

    void refreshIfStale() override { ++staleRefreshes; }
    void refresh(std::function<void()> done = nullptr) override;
    void signIn() override { ++signIns; }
    // The browser's sign-in ends as cancelled.
    void cancelSignIn() override { setSigningIn(false); }
    void removeAccount(const QString& email) override;
    void setCalendarHidden(const QString& calendarID, const QString& email, bool visible) override;
    // The events in place that start in the range, at once.
    void upcomingEvents(double seconds, QObject* context,
                        std::function<void(std::optional<QList<CalendarEvent>>)> done) override;
    void prefetchBrowserProfiles() override { ++prefetches; }
    std::optional<QString> browserProfileName(const QString&) const override { return profileName; }

    // A state put in place; each announces its value when it changed.
    void setAccounts(const QStringList& emails);
    void setCalendars(const QMap<QString, QList<CalendarInfo>>& calendars);
    void setEvents(const QList<CalendarEvent>& events);
    void setLoading(bool loading);
    void setLastUpdated(const std::optional<QDateTime>& at);
    void setNeedsReconnect(const QSet<QString>& emails);
    void setErrorMessage(const std::optional<QString>& message);
    void setSigningIn(bool signingIn);
    void setUnopenedSignInPage(const std::optional<QUrl>& page);
    void setSignInConfigured(bool configured);

    int staleRefreshes = 0;
    int refreshes = 0;
    int signIns = 0;
    int prefetches = 0;
    std::optional<QString> profileName;

private:
    stashwell::Clock& clock_;
    QList<CalendarAccount> accounts_;
    QMap<QString, QList<CalendarInfo>> calendars_;
    QList<CalendarEvent> events_;
    bool isLoading_ = false;
    std::optional<QDateTime> lastUpdated_;
    QSet<QString> needsReconnect_;
    std::optional<QString> errorMessage_;
    bool isSigningIn_ = false;
    std::optional<QUrl> unopenedSignInPage_;
    bool signInConfigured_ = false;
    int weekOffset_ = 0;
    QString timeZoneID_;
    CalendarViewMode viewMode_ = CalendarViewMode::grid;
    QString secondaryTimeZoneID_;
};

}  // namespace palettetest
