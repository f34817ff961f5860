#pragma once
// Reminders kept the way Linux task tools and calendar sync tools share them:
// a folder of lists ("vdir"), each list a sub-folder with optional
// `displayname` and `color` files, each reminder an iCalendar file holding
// one VTODO. Other programs change the folder at any time, so nothing is
// cached: every read looks at the files, and a reminder is found by scanning
// for its UID, never by making a path from an id. Writes go through a
// temporary file renamed into place; properties we do not use stay as they
// were. Changes are noticed by watching the folders, with a slow poll for
// edits made in place.
#include <QMutex>

#include <memory>

#include "platform/Clock.h"
#include "platform/RemindersStore.h"

class QFileSystemWatcher;

namespace stashwell {

class ICalendarTodo;
class UserDefaults;

class VdirRemindersStore final : public RemindersStore {
    Q_OBJECT

public:
    // The folder the user connected, in the application's settings.
    static inline const QString folderKey = QStringLiteral("reminders.folder");
    // The list made when the user connects a folder that has none.
    static inline const QString firstListName = QStringLiteral("Reminders");
    static constexpr double pollSeconds = 30;
    static constexpr qint64 maxFileBytes = 1 << 20;

    // `defaultFolder` is offered when the user connects for the first time.
    VdirRemindersStore(UserDefaults& defaults, Clock& clock, QString defaultFolder,
                       QObject* parent = nullptr);
    ~VdirRemindersStore() override;

    Authorization authorization() const override;
    void requestAccess(std::function<void(bool, std::optional<QString>)> answer) override;
    QList<List> lists() const override;
    std::optional<QString> defaultListID() const override { return std::nullopt; }
    QList<Reminder> incompleteReminders(const QString& listID) const override;
    std::optional<Reminder> reminder(const QString& id) const override;
    Result<QString> create(const QString& listID, const QString& title) override;
    Result<void> setCompleted(const QString& id, bool completed) override;
    Result<void> setTitle(const QString& id, const QString& title) override;
    Result<void> remove(const QString& id) override;
    void observe() override;
    Result<void> openAccessSettings() override;
    Result<void> openApplication() override;

private:
    struct Found;

    // The connected folder; read off the main thread too, so it is kept
    // here rather than read from the settings each time.
    QString root() const;
    void setRoot(const QString& folder);
    // The folder of the list that scanning finds under that name.
    std::optional<QString> listFolder(const QString& listID) const;
    std::optional<Found> find(const QString& id) const;
    Result<void> rewrite(const QString& id, const std::function<void(ICalendarTodo&)>& change);
    // The names, sizes and times of everything under the folder, to tell
    // whether anything changed since the last look.
    QString fingerprint() const;
    void watchFolders();
    void folderChanged();

    UserDefaults& defaults_;
    Clock& clock_;
    QString defaultFolder_;
    mutable QMutex rootMutex_;
    QString root_;
    QFileSystemWatcher* watcher_ = nullptr;
    std::unique_ptr<ScheduledWork> poll_;
    std::unique_ptr<ScheduledWork> pendingChange_;
    QString lastFingerprint_;
};

}  // namespace stashwell
