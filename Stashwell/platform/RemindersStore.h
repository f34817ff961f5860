#pragma once
// The user's reminders as the system keeps them: lists of reminders that
// other programs read and change too. Everything but incompleteReminders()
// and unreadableReminders() runs on the main thread; changed() tells of any
// change to the store, ours and other programs' alike.
#include <QColor>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

#include "platform/Result.h"

namespace stashwell {

class RemindersStore : public QObject {
    Q_OBJECT

public:
    enum class Authorization { notDetermined, granted, denied };

    struct List {
        QString id;
        QString title;
        // None when the list has no colour of its own.
        std::optional<QColor> color;
        bool operator==(const List&) const = default;
    };

    struct Reminder {
        QString id;
        QString title;
        bool completed = false;
        std::optional<QDateTime> due;
        std::optional<QDateTime> created;
        bool operator==(const Reminder&) const = default;
    };

    using QObject::QObject;

    virtual Authorization authorization() const = 0;
    // Asks for access; `answer` runs later on the main thread with whether it
    // was granted and, when something went wrong, why.
    virtual void requestAccess(std::function<void(bool granted, std::optional<QString> error)> answer) = 0;

    virtual QList<List> lists() const = 0;
    // Where new reminders go when the user chose no list; none when the store
    // names none.
    virtual std::optional<QString> defaultListID() const = 0;
    // The open reminders of a list, in no particular order; none of a list
    // the store does not have. Safe from any thread: called off the main one.
    virtual QList<Reminder> incompleteReminders(const QString& listID) const = 0;
    // How many reminders of the list the last read of it had to leave out
    // (unreadable, too large, malformed). Safe from any thread.
    virtual qsizetype unreadableReminders(const QString& listID) const = 0;
    // The reminder of that id in that list, open or completed; none when the
    // list has none. An id stands for one reminder of one list: another
    // reminder with the same identity inside (a copied or twice-synced list,
    // a sync tool's conflict copy) has an id of its own and is never the one
    // meant, nor changed by an edit of this one.
    virtual std::optional<Reminder> reminder(const QString& listID, const QString& id) const = 0;

    // Each change is written at once; a failure leaves the reminder as it was.
    virtual Result<QString> create(const QString& listID, const QString& title) = 0;
    virtual Result<void> setCompleted(const QString& listID, const QString& id, bool completed) = 0;
    virtual Result<void> setTitle(const QString& listID, const QString& id, const QString& title) = 0;
    virtual Result<void> remove(const QString& listID, const QString& id) = 0;

    // Starts telling of changes (changed()); once is enough.
    virtual void observe() = 0;
    // Shows the user where access is granted again.
    virtual Result<void> openAccessSettings() = 0;
    // Opens the reminders in the user's own reminders application. Fails at
    // once when nothing can be asked; an opener that starts and then cannot
    // open them is told through `notOpened`, later, on the main thread.
    virtual Result<void> openApplication(std::function<void(PlatformError)> notOpened) = 0;
    // Where a person finds the reminders without that application (their
    // folder), or nothing when there is no such place.
    virtual QString location() const { return {}; }

signals:
    void changed();
};

}  // namespace stashwell
