#include "calendar/CalendarService.h"

namespace stashwell {

void CalendarService::setAccounts(const QStringList& accounts) {
    accounts_ = accounts;
    emit accountsChanged(accounts_.size());
    emit changed();
}

void CalendarService::setEvents(const QList<CalendarEvent>& events) {
    events_ = events;
    emit changed();
}

void CalendarService::setWeekOffset(int offset) {
    if (offset == weekOffset_) return;
    weekOffset_ = offset;
    emit changed();
}

void CalendarService::setSignInConfigured(bool configured) {
    signInConfigured_ = configured;
    emit changed();
}

void CalendarService::signIn() {
    errorMessage_ = QStringLiteral("Google sign-in isn't available in this build.");
    emit changed();
}

std::optional<QString> CalendarService::browserProfileName(const QString&) const { return std::nullopt; }

}  // namespace stashwell
