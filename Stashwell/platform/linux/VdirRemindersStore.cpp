#include "platform/linux/VdirRemindersStore.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QUrl>
#include <QUuid>

#include "platform/UserDefaults.h"
#include "platform/WholeFileWriter.h"
#include "platform/XdgPaths.h"
#include "platform/linux/ICalendarTodo.h"

namespace stashwell {
namespace {

constexpr qint64 maxMetadataBytes = 4096;
const QString reminderSuffix = QStringLiteral(".ics");

// A file of the folder as it is now: regular (never a link), not one of the
// hidden temporary files of a writer, no larger than `limit`.
std::optional<QByteArray> readSmallFile(const QFileInfo& info, qint64 limit) {
    if (!info.isFile() || info.isSymLink() || info.size() > limit) return std::nullopt;
    QFile file(info.filePath());
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return file.read(limit);
}

QFileInfoList listFolders(const QString& root) {
    if (root.isEmpty()) return {};
    return QDir(root).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name);
}

QFileInfoList reminderFiles(const QString& folder) {
    return QDir(folder).entryInfoList({QStringLiteral("*") + reminderSuffix}, QDir::Files | QDir::NoSymLinks,
                                      QDir::Name);
}

// A list's colour file holds "#RRGGBB" or, as CalDAV clients write it,
// "#RRGGBBAA".
std::optional<QColor> readColor(const QString& folder) {
    const auto bytes = readSmallFile(QFileInfo(folder + QStringLiteral("/color")), maxMetadataBytes);
    if (!bytes) return std::nullopt;
    const QString text = QString::fromUtf8(*bytes).trimmed();
    if (text.size() == 9 && text.startsWith(QLatin1Char('#'))) {
        bool ok = false;
        const uint rgba = text.mid(1).toUInt(&ok, 16);
        if (!ok) return std::nullopt;
        return QColor(int(rgba >> 24), int((rgba >> 16) & 0xff), int((rgba >> 8) & 0xff), int(rgba & 0xff));
    }
    const QColor color = QColor::fromString(text);
    if (!color.isValid()) return std::nullopt;
    return color;
}

// The id of a reminder: its UID, or for a file without one, the file's name.
QString reminderID(const ICalendarTodo& todo, const QFileInfo& file) {
    const QString uid = todo.uid();
    return uid.isEmpty() ? file.fileName() : uid;
}

RemindersStore::Reminder toReminder(const ICalendarTodo& todo, const QFileInfo& file) {
    return {reminderID(todo, file), todo.summary(), todo.isCompleted(), todo.due(), todo.created()};
}

PlatformError noSuchReminder() {
    return PlatformError{QStringLiteral("the reminder is no longer in the folder")};
}

}  // namespace

struct VdirRemindersStore::Found {
    QString path;
    ICalendarTodo todo;
};

VdirRemindersStore::VdirRemindersStore(UserDefaults& defaults, Clock& clock, QString defaultFolder,
                                       QObject* parent)
    : RemindersStore(parent), defaults_(defaults), clock_(clock), defaultFolder_(std::move(defaultFolder)) {
    root_ = defaults_.stringValue(folderKey).value_or(QString());
}

VdirRemindersStore::~VdirRemindersStore() = default;

QString VdirRemindersStore::root() const {
    QMutexLocker lock(&rootMutex_);
    return root_;
}

void VdirRemindersStore::setRoot(const QString& folder) {
    {
        QMutexLocker lock(&rootMutex_);
        root_ = folder;
    }
    defaults_.setValue(folderKey, folder);
}

RemindersStore::Authorization VdirRemindersStore::authorization() const {
    const QString folder = root();
    if (folder.isEmpty()) return Authorization::notDetermined;
    const QFileInfo info(folder);
    if (!info.isDir() || !info.isReadable() || !info.isExecutable()) return Authorization::denied;
    return Authorization::granted;
}

void VdirRemindersStore::requestAccess(std::function<void(bool, std::optional<QString>)> answer) {
    const QString folder = root().isEmpty() ? defaultFolder_ : root();
    auto reply = [this, answer = std::move(answer)](bool granted, std::optional<QString> error) {
        clock_.dispatch([answer, granted, error] { answer(granted, error); });
    };
    // A folder that exists is the user's: its modes stay as they are.
    if (!QFileInfo(folder).isDir()) {
        if (Result<void> made = XdgPaths::makePrivateFolder(folder); !made)
            return reply(false, QStringLiteral("couldn't create %1: %2").arg(folder, made.error().reason));
    }
    setRoot(folder);
    if (authorization() != Authorization::granted)
        return reply(false, QStringLiteral("can't read %1").arg(folder));
    if (listFolders(folder).isEmpty()) {
        const QString list = folder + QLatin1Char('/') + firstListName;
        Result<void> made = XdgPaths::makePrivateFolder(list);
        if (made)
            made = WholeFileWriter::createNew(list + QStringLiteral("/displayname"), firstListName.toUtf8(),
                                              WholeFileWriter::ownerOnly);
        if (!made)
            return reply(true, QStringLiteral("couldn't create the first list: %1").arg(made.error().reason));
    }
    reply(true, std::nullopt);
}

QList<RemindersStore::List> VdirRemindersStore::lists() const {
    QList<List> found;
    for (const QFileInfo& folder : listFolders(root())) {
        if (folder.fileName().startsWith(QLatin1Char('.'))) continue;
        const auto name =
            readSmallFile(QFileInfo(folder.filePath() + QStringLiteral("/displayname")), maxMetadataBytes);
        const QString title = name ? QString::fromUtf8(*name).trimmed() : QString();
        found.append(
            {folder.fileName(), title.isEmpty() ? folder.fileName() : title, readColor(folder.filePath())});
    }
    return found;
}

std::optional<QString> VdirRemindersStore::listFolder(const QString& listID) const {
    for (const QFileInfo& folder : listFolders(root()))
        if (folder.fileName() == listID) return folder.filePath();
    return std::nullopt;
}

QList<RemindersStore::Reminder> VdirRemindersStore::incompleteReminders(const QString& listID) const {
    QList<Reminder> open;
    const auto folder = listFolder(listID);
    if (!folder) return open;
    for (const QFileInfo& file : reminderFiles(*folder)) {
        const auto bytes = readSmallFile(file, maxFileBytes);
        if (!bytes) continue;
        const auto todo = ICalendarTodo::parse(*bytes);
        if (todo && !todo->isCompleted()) open.append(toReminder(*todo, file));
    }
    return open;
}

std::optional<VdirRemindersStore::Found> VdirRemindersStore::find(const QString& id) const {
    if (id.isEmpty()) return std::nullopt;
    const QByteArray needle = id.toUtf8();
    for (const QFileInfo& folder : listFolders(root())) {
        for (const QFileInfo& file : reminderFiles(folder.filePath())) {
            const auto bytes = readSmallFile(file, maxFileBytes);
            if (!bytes || (!bytes->contains(needle) && file.fileName() != id)) continue;
            auto todo = ICalendarTodo::parse(*bytes);
            if (todo && reminderID(*todo, file) == id) return Found{file.filePath(), std::move(*todo)};
        }
    }
    return std::nullopt;
}

std::optional<RemindersStore::Reminder> VdirRemindersStore::reminder(const QString& id) const {
    const auto found = find(id);
    if (!found) return std::nullopt;
    return toReminder(found->todo, QFileInfo(found->path));
}

Result<QString> VdirRemindersStore::create(const QString& listID, const QString& title) {
    const auto folder = listFolder(listID);
    if (!folder) return PlatformError{QStringLiteral("the list is no longer in the folder")};
    const QString uid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const ICalendarTodo todo = ICalendarTodo::create(uid, title, clock_.now());
    Result<void> written = WholeFileWriter::createNew(*folder + QLatin1Char('/') + uid + reminderSuffix,
                                                      todo.serialise(), WholeFileWriter::ownerOnly);
    if (!written) return written.error();
    return uid;
}

Result<void> VdirRemindersStore::rewrite(const QString& id,
                                         const std::function<void(ICalendarTodo&)>& change) {
    auto found = find(id);
    if (!found) return noSuchReminder();
    change(found->todo);
    return WholeFileWriter::replace(found->path, found->todo.serialise());
}

Result<void> VdirRemindersStore::setCompleted(const QString& id, bool completed) {
    const QDateTime now = clock_.now();
    return rewrite(id, [&](ICalendarTodo& todo) { todo.setCompleted(completed, now); });
}

Result<void> VdirRemindersStore::setTitle(const QString& id, const QString& title) {
    const QDateTime now = clock_.now();
    return rewrite(id, [&](ICalendarTodo& todo) { todo.setSummary(title, now); });
}

Result<void> VdirRemindersStore::remove(const QString& id) {
    const auto found = find(id);
    if (!found) return noSuchReminder();
    QFile file(found->path);
    if (!file.remove()) return PlatformError{QStringLiteral("remove: ") + file.errorString()};
    return Result<void>::success();
}

QString VdirRemindersStore::fingerprint() const {
    QString print;
    for (const QFileInfo& folder : listFolders(root())) {
        print += folder.fileName() + QLatin1Char('\n');
        const QFileInfoList entries =
            QDir(folder.filePath()).entryInfoList(QDir::Files | QDir::NoSymLinks, QDir::Name);
        for (const QFileInfo& file : entries)
            print += QStringLiteral("%1 %2 %3\n")
                         .arg(file.fileName())
                         .arg(file.size())
                         .arg(file.lastModified().toMSecsSinceEpoch());
    }
    return print;
}

void VdirRemindersStore::observe() {
    if (watcher_) return;
    watcher_ = new QFileSystemWatcher(this);
    connect(watcher_, &QFileSystemWatcher::directoryChanged, this, &VdirRemindersStore::folderChanged);
    watchFolders();
    lastFingerprint_ = fingerprint();
    // The watcher sees files come and go (most tools write by renaming);
    // a file edited in place changes no folder, so a slow look catches it.
    poll_ = clock_.every(pollSeconds, [this] {
        const QString now = fingerprint();
        if (now == lastFingerprint_) return;
        lastFingerprint_ = now;
        watchFolders();
        emit changed();
    });
}

void VdirRemindersStore::watchFolders() {
    if (!watcher_) return;
    const QString folder = root();
    if (folder.isEmpty()) return;
    QStringList wanted{folder};
    for (const QFileInfo& list : listFolders(folder)) wanted.append(list.filePath());
    const QStringList watched = watcher_->directories();
    QStringList missing;
    for (const QString& path : wanted)
        if (!watched.contains(path)) missing.append(path);
    // Folders that cannot be watched are still seen by the poll.
    if (!missing.isEmpty()) (void)watcher_->addPaths(missing);
}

void VdirRemindersStore::folderChanged() {
    // One change of a folder comes as a burst of events (temporary file,
    // rename): they are told as one.
    pendingChange_ = clock_.after(0.2, [this] {
        watchFolders();
        lastFingerprint_ = fingerprint();
        emit changed();
    });
}

// Access is lost when the folder cannot be read: the place to mend that is
// the folder around it, in the file manager.
Result<void> VdirRemindersStore::openAccessSettings() {
    const QString folder = root().isEmpty() ? defaultFolder_ : root();
    const QString around = QFileInfo(folder).absolutePath();
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(around)))
        return PlatformError{QStringLiteral("no application opens %1").arg(around)};
    return Result<void>::success();
}

// The folder's own application (a file manager, or the task tool the user
// made its default).
Result<void> VdirRemindersStore::openApplication() {
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(root())))
        return PlatformError{QStringLiteral("no application opens the reminders folder")};
    return Result<void>::success();
}

}  // namespace stashwell
