#include "calendar/CalendarService.h"

#include <QLocale>

#include "calendar/TimeZoneText.h"

namespace stashwell {

void CalendarService::storeAccounts(const QList<CalendarAccount>& accounts) {
    accounts_ = accounts;
    emit accountsChanged(accounts_.size());
    emit changed();
}

void CalendarService::setAccounts(const QStringList& emails) {
    QList<CalendarAccount> accounts;
    for (const QString& email : emails) accounts.append(CalendarAccount{email, {}});
    storeAccounts(accounts);
}

void CalendarService::setCalendars(const QHash<QString, QList<CalendarInfo>>& calendars) {
    if (calendars == calendars_) return;
    calendars_ = calendars;
    emit calendarsChanged();
    emit changed();
}

void CalendarService::setEvents(const QList<CalendarEvent>& events) {
    events_ = events;
    emit eventsChanged();
    emit changed();
}

void CalendarService::setWeekOffset(int offset) {
    if (offset == weekOffset_) return;
    weekOffset_ = offset;
    emit weekOffsetChanged();
    emit changed();
}

void CalendarService::setNeedsReconnect(const QSet<QString>& emails) {
    if (emails == needsReconnect_) return;
    needsReconnect_ = emails;
    emit needsReconnectChanged();
    emit changed();
}

void CalendarService::setLoading(bool loading) {
    if (loading == loading_) return;
    loading_ = loading;
    emit loadingChanged();
    emit changed();
}

void CalendarService::setLastUpdated(const std::optional<QDateTime>& at) {
    if (at == lastUpdated_) return;
    lastUpdated_ = at;
    emit loadingChanged();
    emit changed();
}

void CalendarService::setSigningIn(bool signingIn) {
    if (signingIn == signingIn_) return;
    signingIn_ = signingIn;
    emit signingInChanged();
    emit changed();
}

void CalendarService::setTimeZoneID(const QString& id) {
    if (id == timeZoneID_) return;
    timeZoneID_ = id;
    emit timeZonesChanged();
    emit changed();
}

void CalendarService::setSecondaryTimeZoneID(const QString& id) {
    if (id == secondaryTimeZoneID_) return;
    secondaryTimeZoneID_ = id;
    emit timeZonesChanged();
    emit changed();
}

QTimeZone CalendarService::timeZone() const {
    if (!timeZoneID_.isEmpty()) {
        const QTimeZone zone(timeZoneID_.toUtf8());
        if (zone.isValid()) return zone;
    }
    return QTimeZone::systemTimeZone();
}

std::optional<QTimeZone> CalendarService::secondaryTimeZone() const {
    if (secondaryTimeZoneID_.isEmpty()) return std::nullopt;
    const QTimeZone zone(secondaryTimeZoneID_.toUtf8());
    if (!zone.isValid() || zone.id() == timeZone().id()) return std::nullopt;
    return zone;
}

void CalendarService::setViewMode(CalendarViewMode mode) {
    if (mode == viewMode_) return;
    viewMode_ = mode;
    emit viewModeChanged();
    emit changed();
}

CalendarService::Week CalendarService::visibleWeek() const {
    const QTimeZone zone = timeZone();
    const QDate today = now().toTimeZone(zone).date().addDays(qint64(weekOffset_) * 7);
    const int firstDay = int(QLocale().firstDayOfWeek());
    const QDate first = today.addDays(-((today.dayOfWeek() - firstDay + 7) % 7));
    return {QDateTime(first, QTime(0, 0), zone), QDateTime(first.addDays(7), QTime(0, 0), zone)};
}

QString CalendarService::weekTitle() const {
    switch (weekOffset_) {
        case -1:
            return QStringLiteral("Last week");
        case 0:
            return QStringLiteral("This week");
        case 1:
            return QStringLiteral("Next week");
        default:
            break;
    }
    const QLocale locale;
    const Week week = visibleWeek();
    const QString format = dayMonthFormat(locale);
    const QTimeZone zone = timeZone();
    return locale.toString(week.start.toTimeZone(zone).date(), format) + QStringLiteral(" \u2013 ") +
           locale.toString(week.end.addSecs(-1).toTimeZone(zone).date(), format);
}

void CalendarService::setSignInConfigured(bool configured) {
    signInConfigured_ = configured;
    emit changed();
}

void CalendarService::setErrorMessage(const std::optional<QString>& message) {
    if (message == errorMessage_) return;
    errorMessage_ = message;
    emit errorMessageChanged();
    emit changed();
}

void CalendarService::signIn() {
    setErrorMessage(QStringLiteral("Google sign-in isn't available in this build."));
}

void CalendarService::cancelSignIn() { setSigningIn(false); }

void CalendarService::removeAccount(const QString& email) {
    QList<CalendarAccount> kept;
    for (const CalendarAccount& account : accounts_)
        if (account.email != email) kept.append(account);
    QHash<QString, QList<CalendarInfo>> calendars = calendars_;
    calendars.remove(email);
    QList<CalendarEvent> events;
    for (const CalendarEvent& event : events_)
        if (event.account != email) events.append(event);
    QSet<QString> reconnect = needsReconnect_;
    reconnect.remove(email);
    storeAccounts(kept);
    setCalendars(calendars);
    setEvents(events);
    setNeedsReconnect(reconnect);
}

void CalendarService::setCalendarHidden(const QString& calendarID, const QString& email, bool visible) {
    for (CalendarAccount& account : accounts_) {
        if (account.email != email) continue;
        if (visible)
            account.hiddenCalendarIDs.remove(calendarID);
        else
            account.hiddenCalendarIDs.insert(calendarID);
        emit accountsChanged(accounts_.size());
        emit changed();
        refresh();
        return;
    }
}

std::optional<QString> CalendarService::browserProfileName(const QString&) const { return std::nullopt; }

}  // namespace stashwell
