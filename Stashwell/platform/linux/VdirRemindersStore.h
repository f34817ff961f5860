#pragma once
// Reminders kept the way Linux task tools and calendar sync tools share them:
// a folder of lists ("vdir"), each list a sub-folder with optional
// `displayname` and `color` files, each reminder an iCalendar file holding
// one VTODO. Other programs change the folder at any time, and one UID may
// stand in two files: in two lists (a copied list, a collection synced
// twice) or in one (the conflict copy a sync tool leaves). So a reminder's
// id is neither its UID nor a path but its list and its file name
// ("list/file.ics"): each file is a row of its own, and an edit reaches the
// file of its id and no other, read again just before it is written. New
// reminders get a fresh UID and a file named after it. Writes go through a
// temporary file renamed into place; properties we do not use stay as they
// were. A file that cannot be read, is too large or does not parse
// is left out (and logged once), and never written. Changes are noticed by
// watching the folders (VdirFolderWatch).
#include <QHash>
#include <QMutex>

#include <atomic>
#include <memory>

#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/RemindersStore.h"
#include "platform/linux/VdirFolderWatch.h"

namespace stashwell {

class ICalendarTodo;
class UserDefaults;

class VdirRemindersStore final : public RemindersStore {
    Q_OBJECT

public:
    // The folder the user connected, in the application's settings.
    static inline const QString folderKey = QStringLiteral("reminders.folder");
    // The list new reminders go to and the tab shows while the user chose
    // none: the list connecting made or found first. It stays when lists
    // that sort before it turn up, and stays stored when its folder goes.
    static inline const QString defaultListKey = QStringLiteral("reminders.defaultList");
    // The list made when the user connects a folder that has none.
    static inline const QString firstListName = QStringLiteral("Reminders");
    static constexpr double pollSeconds = VdirFolderWatch::pollSeconds;
    static constexpr double settleSeconds = VdirFolderWatch::settleSeconds;
    static constexpr qint64 maxFileBytes = 1 << 20;

    // `defaultFolder` is offered when the user connects for the first time;
    // `files` reads the reminder files and watches the folders.
    VdirRemindersStore(UserDefaults& defaults, Clock& clock, FileSystem& files, QString defaultFolder,
                       QObject* parent = nullptr);
    ~VdirRemindersStore() override;

    Authorization authorization() const override;
    void requestAccess(std::function<void(bool, std::optional<QString>)> answer) override;
    QList<List> lists() const override;
    std::optional<QString> defaultListID() const override;
    QList<Reminder> incompleteReminders(const QString& listID) const override;
    qsizetype unreadableReminders(const QString& listID) const override;
    std::optional<Reminder> reminder(const QString& listID, const QString& id) const override;
    Result<QString> create(const QString& listID, const QString& title) override;
    Result<void> setCompleted(const QString& listID, const QString& id, bool completed) override;
    Result<void> setTitle(const QString& listID, const QString& id, const QString& title) override;
    Result<void> remove(const QString& listID, const QString& id) override;
    void observe() override;
    Result<void> openAccessSettings() override;
    Result<void> openApplication(std::function<void(PlatformError)> notOpened) override;
    QString location() const override { return root(); }

    // How many reminder files were read since creation (the cost of an
    // edit, for the tests and the benchmark).
    int filesRead() const { return filesRead_.load(); }
    // Whether some folder is looked at on the timer, for want of a watch.
    bool isPolling() const;

private:
    struct Found;

    // The connected folder; read off the main thread too, so it is kept
    // here rather than read from the settings each time.
    QString root() const;
    void setRoot(const QString& folder);
    // Keeps the first list of the folder as the default unless one is kept.
    void adoptDefaultList();
    // The folder of the list that scanning finds under that name.
    std::optional<QString> listFolder(const QString& listID) const;
    // Reads every reminder file of the list, counts the files it had to
    // leave out and returns its reminders, open and completed.
    QList<Reminder> scanList(const QString& listID, const QString& folder) const;
    // The reminder's file, as it is now: none when the list has no readable
    // reminder of that id.
    std::optional<Found> find(const QString& listID, const QString& id) const;
    // The reminder of a file; none when the file is gone, is no reminder
    // (an event of a shared collection) or was left out, which `leftOut`
    // then tells.
    std::optional<ICalendarTodo> readTodo(const QString& path, bool* leftOut = nullptr) const;
    // A file left out, logged once for each path and reason.
    void logLeftOut(const QString& path, const QString& reason) const;
    Result<void> rewrite(const QString& listID, const QString& id,
                         const std::function<void(ICalendarTodo&)>& change);

    // The folders watched for changes: the root and each list.
    QStringList wantedFolders() const;

    UserDefaults& defaults_;
    Clock& clock_;
    FileSystem& files_;
    QString defaultFolder_;
    mutable QMutex rootMutex_;
    QString root_;

    // Guards what the last reads of the lists left out: lists are read off
    // the main thread, the tab asks on it.
    mutable QMutex scanMutex_;
    mutable QHash<QString, qsizetype> unreadable_;  // list id → files left out
    mutable QHash<QString, QString> leftOut_;       // path → reason, as last logged
    mutable std::atomic<int> filesRead_{0};
    std::unique_ptr<VdirFolderWatch> watch_;
};

}  // namespace stashwell
