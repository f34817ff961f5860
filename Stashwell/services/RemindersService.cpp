/*
 * Mirrors one reminders list for display and passes edits on to the store. A reload settles the
 * lists and the current choice at once, then posts the reading of the reminders to the fetch
 * queue; the result comes back through the clock into applyFetched. Editing an existing reminder
 * writes to the store first and touches the shown items only after success, always in
 * shownListID_, the list last fetched, which may lag behind the current choice. Completed
 * reminders are kept in lingering_, so that a fetch arriving meanwhile does not drop them early.
 */
#include "services/RemindersService.h"

#include <QCollator>
#include <QPointer>
#include <QRegularExpression>

#include <algorithm>

#include "foundation/Graphemes.h"
#include "foundation/Log.h"
#include "platform/UserDefaults.h"
#include "platform/WorkQueue.h"

namespace stashwell {
namespace {

RemindersService::Access accessFor(RemindersStore::Authorization authorization) {
    switch (authorization) {
        case RemindersStore::Authorization::notDetermined:
            return RemindersService::Access::notDetermined;
        case RemindersStore::Authorization::granted:
            return RemindersService::Access::granted;
        case RemindersStore::Authorization::denied:
            return RemindersService::Access::denied;
    }
    // Reached only by a value outside the enumerators, which then counts as no access.
    return RemindersService::Access::denied;
}

RemindersService::ReminderList toList(const RemindersStore::List& list) {
    return {list.id, list.title, list.color.value_or(RemindersService::defaultColor)};
}

// Filled by position, so the order must follow Item's fields. The due and created dates have the
// same type there, and swapping them would still compile.
RemindersService::Item toItem(const RemindersStore::Reminder& reminder) {
    return {reminder.id, reminder.title, reminder.completed, reminder.due, reminder.created};
}

struct Choice {
    std::optional<RemindersStore::List> list;
    // The stored list when the store no longer has it.
    std::optional<QString> missing;
};

// Tries the stored choice, then the store's default, then the first list in the store's own order.
// With lists A and C, stored B and default C, the result is C with B reported missing. With
// nothing stored and a default X that is gone, it is A with X reported missing.
Choice pickList(const QList<RemindersStore::List>& all, const std::optional<QString>& stored,
                const std::optional<QString>& storeDefault) {
    auto withID = [&](const std::optional<QString>& id) -> std::optional<RemindersStore::List> {
        if (!id) return std::nullopt;
        for (const auto& list : all)
            if (list.id == *id) return list;
        return std::nullopt;
    };
    // A stored choice whose list is gone stays stored: the list may come back.
    if (auto chosen = withID(stored)) return {chosen, std::nullopt};
    // An empty stored id counts as no choice, so it is not reported as a missing list.
    std::optional<QString> missing = stored && !stored->isEmpty() ? stored : std::nullopt;
    if (auto fallback = withID(storeDefault)) return {fallback, missing};
    // A missing default is reported only when no stored choice is missing, since there is room for
    // one id and the user's own choice matters more.
    if (!missing && storeDefault && !storeDefault->isEmpty()) missing = storeDefault;
    if (all.isEmpty()) return {std::nullopt, missing};
    return {all.first(), missing};
}

}  // namespace

// Only reads the access; nothing is observed or fetched until start runs.
RemindersService::RemindersService(RemindersStore& store, UserDefaults& defaults, Clock& clock,
                                   WorkQueue& fetchWork, ModalState& modalState, QObject* parent)
    : QObject(parent),
      store_(store),
      defaults_(defaults),
      clock_(clock),
      fetchWork_(fetchWork),
      modalState_(modalState),
      access_(accessFor(store.authorization())) {}

RemindersService::~RemindersService() = default;

qsizetype RemindersService::openItems() const {
    return std::count_if(items_.begin(), items_.end(), [](const Item& item) { return !item.isDone; });
}

// The new value is stored before the signal goes out, so a directly connected slot that reads the
// property sees the new state. The setters below work the same way.
void RemindersService::setAccess(Access access) {
    if (access_ == access) return;
    access_ = access;
    emit accessChanged();
}

void RemindersService::setItems(QList<Item> items) {
    if (items_ == items) return;
    items_ = std::move(items);
    emit itemsChanged();
}

void RemindersService::setLastError(std::optional<QString> error) {
    if (lastError_ == error) return;
    lastError_ = std::move(error);
    emit lastErrorChanged();
}

void RemindersService::start() {
    setAccess(accessFor(store_.authorization()));
    if (access_ != Access::granted) return;
    // start runs again after each granted request. The flag keeps the connection single; a second
    // one would run reload twice for each change.
    if (!started_) {
        started_ = true;
        connect(&store_, &RemindersStore::changed, this, &RemindersService::reload);
        store_.observe();
    }
    reload();
}

// Picks the list afresh from the store and the preferences, so a new reminder goes to the current
// choice even while the fetch for that list is still under way.
std::optional<RemindersStore::List> RemindersService::currentStoreList() const {
    return pickList(store_.lists(), storedValue(defaults_, stored::remindersListID), store_.defaultListID())
        .list;
}

void RemindersService::reload() {
    if (access_ != Access::granted) return;
    QList<ReminderList> lists;
    for (const auto& list : store_.lists()) lists.append(toList(list));
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Sorting comes before the comparison below, so a store that merely returns differently titled
    // lists in another order causes no signal. Lists with equal titles keep the store's order.
    std::stable_sort(lists.begin(), lists.end(), [&](const ReminderList& a, const ReminderList& b) {
        return collator.compare(a.title, b.title) < 0;
    });
    if (lists_ != lists) {
        lists_ = std::move(lists);
        emit listsChanged();
    }

    const Choice choice =
        pickList(store_.lists(), storedValue(defaults_, stored::remindersListID), store_.defaultListID());
    const std::optional<RemindersStore::List>& current = choice.list;
    // The comparison covers title and colour as well as id, so renaming or recolouring the current
    // list is also announced.
    const std::optional<ReminderList> shown = current ? std::optional(toList(*current)) : std::nullopt;
    if (currentList_ != shown) {
        currentList_ = shown;
        emit currentListChanged();
    }
    missingListID_ = choice.missing;
    // Without a list, edits must have no target and no unreadable count may remain. Both are
    // cleared before updateNotices, which builds its text from this state.
    if (!current) {
        shownListID_.reset();
        unreadable_ = 0;
    }
    updateNotices();
    if (!current) {
        setItems({});
        return;
    }

    // Each fetch carries its own number. If fetch 4 is still running when fetch 5 is issued, the
    // result of 4 finds the counter at 5 and is dropped, however late it arrives.
    const int generation = ++fetchGeneration_;
    QPointer<RemindersService> self(this);
    // The job holds the store and the clock as plain pointers, so both must outlive queued work.
    // The service itself may go away earlier: self is tested only in the dispatched part, before
    // anything of the service is used.
    RemindersStore* store = &store_;
    Clock* clock = &clock_;
    const QString listID = current->id;
    fetchWork_.post([self, store, clock, listID, generation] {
        QList<Item> fetched;
        for (const auto& reminder : store->incompleteReminders(listID)) fetched.append(toItem(reminder));
        const qsizetype unreadable = store->unreadableReminders(listID);
        clock->dispatch([self, generation, listID, fetched = std::move(fetched), unreadable]() mutable {
            if (!self || generation != self->fetchGeneration_) return;  // a newer fetch was issued
            self->applyFetched(listID, std::move(fetched), unreadable);
        });
    });
}

// Rebuilds all notices from missingListID_, currentList_ and unreadable_, so these must be up to
// date before the call. The missing list comes first and is named by its id, the only thing kept
// of it.
void RemindersService::updateNotices() {
    QStringList notices;
    if (missingListID_) {
        QString notice =
            QStringLiteral("The list “%1” is no longer in the reminders folder.").arg(*missingListID_);
        if (currentList_)
            notice += QStringLiteral(" Showing “%1”; new reminders go there.").arg(currentList_->title);
        notices.append(notice);
    }
    if (unreadable_ > 0)
        notices.append(
            unreadable_ == 1
                ? QStringLiteral("A reminder in this list could not be read; its file is left as it is.")
                : QStringLiteral("%1 reminders in this list could not be read; their files are left "
                                 "as they are.")
                      .arg(unreadable_));
    if (notices_ == notices) return;
    notices_ = std::move(notices);
    emit noticesChanged();
}

void RemindersService::applyFetched(const QString& listID, QList<Item> fetched, qsizetype unreadable) {
    shownListID_ = listID;
    unreadable_ = unreadable;
    updateNotices();
    // The fetch asks for incomplete reminders only, so one just completed is absent and is put
    // back here until its linger ends. If the store returns it as open again, the fetched copy
    // wins.
    for (const Item& lingering : std::as_const(lingering_)) {
        const bool fetchedAgain = std::any_of(fetched.begin(), fetched.end(),
                                              [&](const Item& item) { return item.id == lingering.id; });
        if (!fetchedAgain) fetched.append(lingering);
    }
    // Oldest first, with undated reminders at the end: dates 3, none, 1 become 1, 3, none. Two
    // undated ones compare as equal and keep their order. A lingering reminder appended above
    // returns to its place by date.
    std::stable_sort(fetched.begin(), fetched.end(), [](const Item& a, const Item& b) {
        if (!b.created) return a.created.has_value();
        return a.created && *a.created < *b.created;
    });
    setItems(std::move(fetched));
}

QString RemindersService::entryTitle(const QString& typed) {
    // The plus sign takes a whole run of breaks as one, so "a\r\nb" becomes "a b" with a single
    // space. Trimming comes last and removes the spaces that breaks at either end leave.
    static const QRegularExpression lineBreaks(QStringLiteral("[\\r\\n\\v\\f\\x{85}\\x{2028}\\x{2029}]+"));
    return typed.split(lineBreaks).join(QLatin1Char(' ')).trimmed();
}

std::optional<QString> RemindersService::add(const QString& title) {
    const QString oneLine = entryTitle(title);
    if (oneLine.isEmpty() || access_ != Access::granted) return std::nullopt;
    const std::optional<RemindersStore::List> list = currentStoreList();
    if (!list) return std::nullopt;
    Result<QString> created = store_.create(list->id, firstGraphemes(oneLine, maxTitleLength));
    if (!created) {
        reportFailure(created.error(), QStringLiteral("add the reminder"));
        return std::nullopt;
    }
    setLastError(std::nullopt);
    // The new reminder is not put into items_ here; it appears when the fetch started by this
    // reload comes back.
    reload();
    return *created;
}

void RemindersService::toggleDone(const QString& id) {
    for (const Item& item : items_) {
        if (item.id != id) continue;
        // Must be followed by the return: setDone can replace items_, which this loop is walking
        // through.
        setDone(id, !item.isDone);
        return;
    }
}

void RemindersService::setDone(const QString& id, bool done) {
    // The reminder may have gone from the store since the last fetch. Reloading then brings the
    // display up to date instead of writing to something that no longer exists.
    if (!shownListID_ || !store_.reminder(*shownListID_, id)) {
        reload();
        return;
    }
    if (Result<void> saved = store_.setCompleted(*shownListID_, id, done); !saved) {
        reportFailure(saved.error(),
                      done ? QStringLiteral("complete the reminder") : QStringLiteral("reopen the reminder"));
        return;
    }
    setLastError(std::nullopt);
    // Changed on a copy, because setItems compares with items_ and would see no difference if that
    // had been edited in place.
    QList<Item> items = items_;
    const auto found =
        std::find_if(items.begin(), items.end(), [&](const Item& item) { return item.id == id; });
    if (found != items.end()) found->isDone = done;
    if (done && found != items.end()) {
        // The copy already has isDone set, which endLinger requires before it takes the reminder
        // off the screen.
        lingering_.insert(id, *found);
        QPointer<RemindersService> self(this);
        clock_.after(lingerSeconds, this, [self, id] {
            if (self) self->endLinger(id);
        });
    } else {
        // With the entry gone, the timer from the earlier completion finds nothing to end, and the
        // reopened reminder stays.
        lingering_.remove(id);
    }
    setItems(std::move(items));
}

void RemindersService::endLinger(const QString& id) {
    const auto lingering = lingering_.constFind(id);
    // The timer is not cancelled when a reminder is reopened or deleted or another list is chosen,
    // so finding no entry here is normal.
    if (lingering == lingering_.constEnd() || !lingering->isDone) return;
    lingering_.erase(lingering);
    QList<Item> items = items_;
    // Checks isDone too, because a fetch may have brought the same reminder back as open; that one
    // must stay.
    items.removeIf([&](const Item& item) { return item.id == id && item.isDone; });
    setItems(std::move(items));
}

void RemindersService::rename(const QString& id, const QString& title) {
    const QString trimmed = title.trimmed();
    if (trimmed.isEmpty() || !shownListID_) return;
    // Copied so that the check, the write and the reading back use the same list even if
    // shownListID_ changes in between.
    const QString listID = *shownListID_;
    const std::optional<RemindersStore::Reminder> stored = store_.reminder(listID, id);
    if (!stored || stored->title == trimmed) return;
    if (Result<void> saved = store_.setTitle(listID, id, firstGraphemes(trimmed, maxTitleLength)); !saved) {
        reportFailure(saved.error(), QStringLiteral("rename the reminder"));
        return;
    }
    // The display takes the title the store now returns rather than the one typed. If it can't be
    // read back, the old title stays until the next fetch.
    const std::optional<RemindersStore::Reminder> readBack = store_.reminder(listID, id);
    QList<Item> items = items_;
    for (Item& item : items) {
        if (item.id != id) continue;
        if (readBack) item.title = readBack->title;
        break;
    }
    setItems(std::move(items));
}

void RemindersService::remove(const QString& id) {
    if (!shownListID_ || !store_.reminder(*shownListID_, id)) {
        reload();
        return;
    }
    if (Result<void> removed = store_.remove(*shownListID_, id); !removed) {
        reportFailure(removed.error(), QStringLiteral("delete the reminder"));
        return;
    }
    // Otherwise applyFetched would put a deleted reminder back as long as its entry remained.
    lingering_.remove(id);
    QList<Item> items = items_;
    items.removeIf([&](const Item& item) { return item.id == id; });
    setItems(std::move(items));
}

// The action must be a bare verb phrase, since it completes both "failed to" and "Couldn't":
// "rename the reminder" gives "Couldn't rename the reminder." The reload shows what the store
// really holds and leaves the message in place.
void RemindersService::reportFailure(const PlatformError& error, const QString& action) {
    logWarning(logReminders, QStringLiteral("failed to %1: %2").arg(action, error.reason));
    setLastError(QStringLiteral("Couldn't %1. Check the list in your reminders folder.").arg(action));
    reload();
}

void RemindersService::requestAccess() {
    // The palette stays up while the request runs; the run ends with the answer.
    accessPrompt_ = std::make_unique<ModalState::Run>(modalState_);
    QPointer<RemindersService> self(this);
    store_.requestAccess([self](bool granted, std::optional<QString> error) {
        if (self) self->handleAccessResult(granted, error);
    });
}

// Ends the modal run first, whatever the answer. After a grant, start reads the authorization
// again, so the store's own state has the last word.
void RemindersService::handleAccessResult(bool granted, const std::optional<QString>& error) {
    accessPrompt_.reset();
    if (error) logWarning(logReminders, QStringLiteral("access error: %1").arg(*error));
    setAccess(granted ? Access::granted : Access::denied);
    if (granted) start();
}

void RemindersService::openPrivacySettings() {
    if (Result<void> opened = store_.openAccessSettings(); !opened)
        logWarning(logReminders,
                   QStringLiteral("couldn't show where access is granted: %1").arg(opened.error().reason));
}

void RemindersService::openApplication() {
    // The opener may start and only later find nothing that opens folders:
    // that is said the same way as having no opener at all.
    QPointer<RemindersService> self(this);
    const Result<void> opened = store_.openApplication([self](const PlatformError& why) {
        if (self) self->applicationNotOpened(why);
    });
    if (!opened) applicationNotOpened(opened.error());
}

// Uses the same message as a failed edit, but without a reload, since no data was involved. The
// folder is named only when the store gives a location.
void RemindersService::applicationNotOpened(const PlatformError& why) {
    logWarning(logReminders, QStringLiteral("couldn't open the reminders: %1").arg(why.reason));
    // The person pressed a button: the tab says why nothing opened.
    const QString folder = store_.location();
    QString said = QStringLiteral(
        "Nothing on this computer opens folders, so the reminders can't be shown in "
        "another app.");
    if (!folder.isEmpty()) said += QStringLiteral(" They are in ") + folder + QLatin1Char('.');
    setLastError(said);
}

void RemindersService::chooseList(const QString& id) {
    // Stored before the reload, which reads the choice back from the preferences.
    storeValue(defaults_, stored::remindersListID, std::optional(id));
    // Otherwise applyFetched would mix completed reminders of the previous list into the new one.
    lingering_.clear();
    reload();
}

}  // namespace stashwell
