#include "support/qt/FakeCalendarService.h"

#include "foundation/Publish.h"
#include "platform/Clock.h"

namespace palettetest {

using namespace stashwell;

FakeCalendarService::FakeCalendarService(Clock& clock, QObject* parent)
    : CalendarService(clock, parent), clock_(clock) {}

void FakeCalendarService::setWeekOffset(int offset) {
    if (offset == weekOffset_) return;
    weekOffset_ = offset;
    emit weekOffsetChanged(offset);
    setEvents({});
    setLastUpdated(std::nullopt);
}

void FakeCalendarService::setTimeZoneID(const QString& identifier) {
    if (identifier == timeZoneID_) return;
    timeZoneID_ = identifier;
    emit timeZoneIDChanged(identifier);
}

void FakeCalendarService::setViewMode(CalendarViewMode mode) {
    if (mode == viewMode_) return;
    viewMode_ = mode;
    emit viewModeChanged(mode);
}

void FakeCalendarService::setSecondaryTimeZoneID(const QString& identifier) {
    if (identifier == secondaryTimeZoneID_) return;
    secondaryTimeZoneID_ = identifier;
    emit secondaryTimeZoneIDChanged(identifier);
}

void FakeCalendarService::refresh(std::function<void()> done) {
    ++refreshes;
    if (done) done();
}

void FakeCalendarService::removeAccount(const QString& email) {
    const qsizetype before = accounts_.size();
    accounts_.removeIf([&](const CalendarAccount& a) { return a.email == email; });
    if (calendars_.remove(email) > 0) emit calendarsChanged();
    QList<CalendarEvent> kept = events_;
    kept.removeIf([&](const CalendarEvent& event) { return event.account == email; });
    setEvents(kept);
    QSet<QString> reconnect = needsReconnect_;
    reconnect.remove(email);
    setNeedsReconnect(reconnect);
    if (accounts_.size() != before) emit accountsChanged(accounts_.size());
}

void FakeCalendarService::setCalendarHidden(const QString& calendarID, const QString& email, bool visible) {
    const auto account = std::find_if(accounts_.begin(), accounts_.end(),
                                      [&](const CalendarAccount& a) { return a.email == email; });
    if (account == accounts_.end()) return;
    const QSet<QString> before = account->hiddenCalendarIDs;
    if (visible) {
        account->hiddenCalendarIDs.remove(calendarID);
    } else {
        account->hiddenCalendarIDs.insert(calendarID);
        const QString prefix = email + u'/' + calendarID + u'/';
        QList<CalendarEvent> kept = events_;
        kept.removeIf([&](const CalendarEvent& event) { return event.id.startsWith(prefix); });
        setEvents(kept);
    }
    if (account->hiddenCalendarIDs != before) emit accountsChanged(accounts_.size());
}

void FakeCalendarService::upcomingEvents(double seconds, QObject*,
                                         std::function<void(std::optional<QList<CalendarEvent>>)> done) {
    const QDateTime now = clock_.now();
    const QDateTime from = now.addSecs(-3600);
    const QDateTime to = now.addMSecs(qint64(seconds * 1000));
    QList<CalendarEvent> coming;
    for (const CalendarEvent& event : events_)
        if (event.start >= from && event.start < to) coming.append(event);
    done(coming);
}

void FakeCalendarService::setAccounts(const QStringList& emails) {
    QList<CalendarAccount> accounts;
    for (const QString& email : emails) accounts.append({email, {}});
    if (accounts == accounts_) return;
    accounts_ = accounts;
    emit accountsChanged(accounts_.size());
}

void FakeCalendarService::setCalendars(const QMap<QString, QList<CalendarInfo>>& calendars) {
    publish<CalendarService>(*this, calendars_, calendars, &CalendarService::calendarsChanged);
}

void FakeCalendarService::setEvents(const QList<CalendarEvent>& events) {
    publish<CalendarService>(*this, events_, events, &CalendarService::eventsChanged);
}

void FakeCalendarService::setLoading(bool loading) {
    if (loading == isLoading_) return;
    isLoading_ = loading;
    emit isLoadingChanged(loading);
}

void FakeCalendarService::setLastUpdated(const std::optional<QDateTime>& at) {
    publish<CalendarService>(*this, lastUpdated_, at, &CalendarService::lastUpdatedChanged);
}

void FakeCalendarService::setNeedsReconnect(const QSet<QString>& emails) {
    publish<CalendarService>(*this, needsReconnect_, emails, &CalendarService::needsReconnectChanged);
}

void FakeCalendarService::setErrorMessage(const std::optional<QString>& message) {
    publish<CalendarService>(*this, errorMessage_, message, &CalendarService::errorMessageChanged);
}

void FakeCalendarService::setSigningIn(bool signingIn) {
    if (signingIn == isSigningIn_) return;
    isSigningIn_ = signingIn;
    // The page to open by hand belongs to the sign-in that waited for it.
    if (!signingIn) setUnopenedSignInPage(std::nullopt);
    emit isSigningInChanged(signingIn);
}

void FakeCalendarService::setUnopenedSignInPage(const std::optional<QUrl>& page) {
    publish<CalendarService>(*this, unopenedSignInPage_, page, &CalendarService::unopenedSignInPageChanged);
}

void FakeCalendarService::setSignInConfigured(bool configured) {
    if (configured == signInConfigured_) return;
    signInConfigured_ = configured;
    emit signInConfiguredChanged(configured);
}

}  // namespace palettetest
