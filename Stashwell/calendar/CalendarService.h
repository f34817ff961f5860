#pragma once
// The calendar state: the connected accounts, the displayed week and its
// events, merged over the accounts and ordered by start.
// Stand-in of the calendar subsystem: keeps what it is given (accounts,
// events) and fetches nothing yet; the operations that will reach the
// network are virtual so that tests can watch them.
#include <QObject>
#include <QStringList>

#include <optional>

#include "calendar/CalendarEvent.h"

namespace stashwell {

class CalendarService : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // The e-mail addresses of the connected Google accounts.
    const QStringList& accounts() const { return accounts_; }
    void setAccounts(const QStringList& accounts);

    // The displayed week's events of every account, ordered by start.
    const QList<CalendarEvent>& events() const { return events_; }
    void setEvents(const QList<CalendarEvent>& events);

    // The displayed week relative to the current one.
    int weekOffset() const { return weekOffset_; }
    void setWeekOffset(int offset);

    // Whether a Google sign-in can be offered (a client id and secret are
    // known to this build).
    bool isSignInConfigured() const { return signInConfigured_; }
    void setSignInConfigured(bool configured);

    // Why the last load or sign-in failed, for the calendar views.
    const std::optional<QString>& errorMessage() const { return errorMessage_; }

    // Starts a refresh when there are accounts, none runs and the events are
    // a minute old or older; returns at once.
    virtual void refreshIfStale() {}
    // Fetches the displayed week for every account; failures end in
    // errorMessage(), never with the caller.
    virtual void refresh() {}
    // Starts connecting a Google account in the browser.
    virtual void signIn();
    // Fills the cache of the browser's profiles in the background.
    virtual void prefetchBrowserProfiles() {}
    // The name of the browser profile signed in to the address, when the
    // browser is installed and a profile matches.
    virtual std::optional<QString> browserProfileName(const QString& email) const;

signals:
    void accountsChanged(qsizetype count);
    // Any published state changed (accounts, events, week, error).
    void changed();

private:
    QStringList accounts_;
    QList<CalendarEvent> events_;
    int weekOffset_ = 0;
    bool signInConfigured_ = false;
    std::optional<QString> errorMessage_;
};

}  // namespace stashwell
