#pragma once
// The reminders of the list the user chose, as the palette's reminders tab
// shows and works them: whether Stashwell may read the reminders store, the
// store's lists, the open reminders of the current list, and the five edits
// (add, rename, complete, reopen, delete). Fetches run off the main thread
// and only the newest one is applied; a completed reminder stays on screen,
// shown as done, for lingerSeconds. Every property has its own change
// signal, emitted only when its value changed. Main thread only.
#include <QColor>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

#include "foundation/PreferenceKeys.h"
#include "platform/Clock.h"
#include "platform/ModalState.h"
#include "platform/RemindersStore.h"

namespace stashwell {

class UserDefaults;
class WorkQueue;

class RemindersService : public QObject {
    Q_OBJECT

public:
    enum class Access { notDetermined, granted, denied };

    struct Item {
        QString id;
        QString title;
        bool isDone = false;
        std::optional<QDateTime> dueDate;
        std::optional<QDateTime> created;
        bool operator==(const Item&) const = default;
    };

    struct ReminderList {
        QString id;
        QString title;
        QColor color;
        bool operator==(const ReminderList&) const = default;
    };

    static constexpr int maxTitleLength = 500;
    static constexpr double lingerSeconds = 1.6;
    // The list the user chose in the tab.
    static inline const QString listKey = stored::remindersListID.key;
    // A list without a colour of its own shows in the system's orange.
    static inline const QColor defaultColor = QColor(255, 149, 0);

    RemindersService(RemindersStore& store, UserDefaults& defaults, Clock& clock, WorkQueue& fetchWork,
                     ModalState& modalState, QObject* parent = nullptr);
    ~RemindersService() override;

    Access access() const { return access_; }
    const QList<Item>& items() const { return items_; }
    const QList<ReminderList>& lists() const { return lists_; }
    const std::optional<ReminderList>& currentList() const { return currentList_; }
    // The last failed edit, as the tab shows it.
    const std::optional<QString>& lastError() const { return lastError_; }
    // The items not yet done (a completed one still on screen does not count).
    qsizetype openItems() const;
    // What the tab tells besides a failed edit: a stored list that is gone,
    // reminders of the shown list that could not be read.
    const QStringList& notices() const { return notices_; }

    // A typed title as it would be added: line breaks joined by one space,
    // white space trimmed at both ends; empty when nothing would be added.
    static QString entryTitle(const QString& typed);

    // Reads the access again and, when granted, observes the store and reloads.
    void start();
    // Refreshes the lists and the current list, and fetches its open reminders.
    void reload();
    // The new reminder's id; none for a blank title, without access or a
    // list, or when the store refused (then lastError says so).
    std::optional<QString> add(const QString& title);
    // Completes an open reminder, reopens a completed one.
    void toggleDone(const QString& id);
    // Trims the title, ignores an empty or unchanged one, keeps at most
    // maxTitleLength characters.
    void rename(const QString& id, const QString& title);
    void remove(const QString& id);
    // Asks the user for access; the palette stays up meanwhile (a modal run
    // lasts until the answer).
    void requestAccess();
    // Shows where the user can grant access again.
    void openPrivacySettings();
    // Opens the reminders in the user's own application.
    void openApplication();
    // The user picked a list in the tab.
    void chooseList(const QString& id);

signals:
    void accessChanged();
    void itemsChanged();
    void listsChanged();
    void currentListChanged();
    void lastErrorChanged();
    void noticesChanged();

private:
    void setAccess(Access access);
    void setItems(QList<Item> items);
    void setLastError(std::optional<QString> error);
    void applicationNotOpened(const PlatformError& why);
    std::optional<RemindersStore::List> currentStoreList() const;
    void applyFetched(const QString& listID, QList<Item> fetched, qsizetype unreadable);
    void updateNotices();
    void setDone(const QString& id, bool done);
    void endLinger(const QString& id);
    void reportFailure(const PlatformError& error, const QString& action);
    void handleAccessResult(bool granted, const std::optional<QString>& error);

    RemindersStore& store_;
    UserDefaults& defaults_;
    Clock& clock_;
    WorkQueue& fetchWork_;
    ModalState& modalState_;
    Access access_ = Access::notDetermined;
    QList<Item> items_;
    QList<ReminderList> lists_;
    std::optional<ReminderList> currentList_;
    std::optional<QString> lastError_;
    bool started_ = false;
    int fetchGeneration_ = 0;
    QHash<QString, Item> lingering_;
    // The list whose reminders `items_` shows: edits act on its files only.
    std::optional<QString> shownListID_;
    // The stored list that the folder no longer has, and how many reminders
    // of the shown list could not be read.
    std::optional<QString> missingListID_;
    qsizetype unreadable_ = 0;
    QStringList notices_;
    // Held from the access request until its answer.
    std::unique_ptr<ModalState::Run> accessPrompt_;
};

}  // namespace stashwell
