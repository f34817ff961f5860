#pragma once
// The connected calendar accounts.
// Stand-in of the calendar subsystem: holds only what the shell needs for now
// (the account list, whose count re-plans meeting notifications).
#include <QObject>
#include <QStringList>

namespace stashwell {

class CalendarService : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    const QStringList& accounts() const { return accounts_; }
    void setAccounts(const QStringList& accounts) {
        accounts_ = accounts;
        emit accountsChanged(accounts_.size());
    }

signals:
    void accountsChanged(qsizetype count);

private:
    QStringList accounts_;
};

}  // namespace stashwell
