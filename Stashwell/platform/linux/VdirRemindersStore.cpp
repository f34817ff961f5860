#include "platform/linux/VdirRemindersStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QUrl>
#include <QUuid>

#include <cerrno>

#include "platform/UserDefaults.h"
#include "platform/WholeFileWriter.h"
#include "platform/XdgPaths.h"
#include "platform/linux/ICalendarTodo.h"
#include "platform/linux/RemindersLog.h"
#include "platform/linux/VdirFolderWatch.h"
#include "platform/linux/XdgOpen.h"

namespace stashwell {
namespace {

constexpr qint64 maxMetadataBytes = 4096;
const QString reminderSuffix = QStringLiteral(".ics");

// A small metadata file of a list as it is now: regular (never a link), no
// larger than `limit`. One byte past the limit is read, so that a file that
// grew since it was looked at is refused rather than cut short.
std::optional<QByteArray> readSmallFile(const QFileInfo& info, qint64 limit) {
    if (!info.isFile() || info.isSymLink() || info.size() > limit) return std::nullopt;
    QFile file(info.filePath());
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    QByteArray bytes = file.read(limit + 1);
    if (bytes.size() > limit) return std::nullopt;
    return bytes;
}

// Whether the bytes end with the end of the calendar object: a file cut off
// by a writer still at work is not taken whole, and never written back.
bool endsCalendar(const QByteArray& bytes) {
    const QByteArray trimmed = bytes.trimmed();
    const qsizetype lastLine = trimmed.lastIndexOf('\n');
    return trimmed.mid(lastLine + 1).trimmed().toUpper() == "END:VCALENDAR";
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

// The id of a reminder names its list and its file ("list/file.ics"): one
// UID may stand in two files of a list (the conflict copy a sync tool
// leaves), and each file is a row of its own that every edit reaches alone.
QString reminderID(const QString& listID, const QString& fileName) {
    return listID + QLatin1Char('/') + fileName;
}

// The file name an id names in that list; none when the id names another
// list or is no file name of a reminder of ours to read (a path, a hidden
// file).
std::optional<QString> fileNameIn(const QString& listID, const QString& id) {
    const QString prefix = listID + QLatin1Char('/');
    if (!id.startsWith(prefix)) return std::nullopt;
    const QString name = id.mid(prefix.size());
    if (name.contains(QLatin1Char('/')) || name.startsWith(QLatin1Char('.')) ||
        !name.endsWith(reminderSuffix))
        return std::nullopt;
    return name;
}

RemindersStore::Reminder toReminder(const ICalendarTodo& todo, const QString& listID, const QFileInfo& file) {
    return {reminderID(listID, file.fileName()), todo.summary(), todo.isCompleted(), todo.due(),
            todo.created()};
}

PlatformError noSuchReminder() {
    return PlatformError{QStringLiteral("the reminder is no longer in the folder")};
}

}  // namespace

struct VdirRemindersStore::Found {
    QString path;
    ICalendarTodo todo;
};

VdirRemindersStore::VdirRemindersStore(UserDefaults& defaults, Clock& clock, FileSystem& files,
                                       QString defaultFolder, QObject* parent)
    : RemindersStore(parent),
      defaults_(defaults),
      clock_(clock),
      files_(files),
      defaultFolder_(std::move(defaultFolder)) {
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

std::optional<QString> VdirRemindersStore::defaultListID() const {
    std::optional<QString> stored = defaults_.stringValue(defaultListKey);
    if (stored && stored->isEmpty()) return std::nullopt;
    return stored;
}

void VdirRemindersStore::adoptDefaultList() {
    if (defaultListID()) return;
    const QList<List> all = lists();
    if (!all.isEmpty()) defaults_.setValue(defaultListKey, all.first().id);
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
    adoptDefaultList();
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
    for (Reminder& reminder : scanList(listID, *folder))
        if (!reminder.completed) open.append(std::move(reminder));
    return open;
}

qsizetype VdirRemindersStore::unreadableReminders(const QString& listID) const {
    QMutexLocker lock(&scanMutex_);
    return unreadable_.value(listID);
}

std::optional<ICalendarTodo> VdirRemindersStore::readTodo(const QString& path, bool* leftOut) const {
    const auto leaveOut = [&](const QString& reason) {
        logLeftOut(path, reason);
        if (leftOut) *leftOut = true;
        return std::nullopt;
    };
    const Result<QByteArray> bytes = files_.readRegularFile(path, maxFileBytes);
    if (!bytes && bytes.error().code == ENOENT) return std::nullopt;  // gone since it was listed
    ++filesRead_;
    if (!bytes)
        return leaveOut(bytes.error().code == EFBIG
                            ? QStringLiteral("larger than %1 bytes").arg(maxFileBytes)
                            : QStringLiteral("can't read it: ") + bytes.error().reason);
    std::optional<ICalendarTodo> todo = ICalendarTodo::parse(*bytes);
    if (!todo) {
        const QByteArray upper = bytes->toUpper();
        if (upper.contains("BEGIN:VCALENDAR") && !upper.contains("BEGIN:VTODO")) return std::nullopt;
        return leaveOut(QStringLiteral("not a readable iCalendar VTODO"));
    }
    if (!endsCalendar(*bytes)) return leaveOut(QStringLiteral("cut off before END:VCALENDAR"));
    return todo;
}

void VdirRemindersStore::logLeftOut(const QString& path, const QString& reason) const {
    {
        QMutexLocker lock(&scanMutex_);
        const auto logged = leftOut_.constFind(path);
        if (logged != leftOut_.constEnd() && *logged == reason) return;
        leftOut_.insert(path, reason);
    }
    const QFileInfo file(path);
    qCWarning(logReminderFiles, "left out the reminder file %ls of the list %ls, and won't write to it: %ls",
              qUtf16Printable(file.fileName()), qUtf16Printable(file.dir().dirName()),
              qUtf16Printable(reason));
}

QList<RemindersStore::Reminder> VdirRemindersStore::scanList(const QString& listID,
                                                             const QString& folder) const {
    QList<Reminder> all;
    QSet<QString> unreadable;
    for (const QFileInfo& file : reminderFiles(folder)) {
        bool leftOut = false;
        const std::optional<ICalendarTodo> todo = readTodo(file.filePath(), &leftOut);
        if (leftOut) unreadable.insert(file.filePath());
        if (!todo) continue;
        all.append(toReminder(*todo, listID, file));
    }
    QMutexLocker lock(&scanMutex_);
    unreadable_.insert(listID, unreadable.size());
    // A file that reads again (or is gone) is logged again should it fail once more.
    const QString prefix = folder + QLatin1Char('/');
    leftOut_.removeIf([&](const auto& entry) {
        return entry.key().startsWith(prefix) && !unreadable.contains(entry.key());
    });
    return all;
}

std::optional<VdirRemindersStore::Found> VdirRemindersStore::find(const QString& listID,
                                                                  const QString& id) const {
    const std::optional<QString> name = fileNameIn(listID, id);
    if (!name) return std::nullopt;
    const auto folder = listFolder(listID);
    if (!folder) return std::nullopt;
    // The file is read again: another program may have changed it, or
    // removed it, since the list was read.
    const QString path = *folder + QLatin1Char('/') + *name;
    auto todo = readTodo(path);
    if (!todo) return std::nullopt;
    return Found{path, std::move(*todo)};
}

std::optional<RemindersStore::Reminder> VdirRemindersStore::reminder(const QString& listID,
                                                                     const QString& id) const {
    const auto found = find(listID, id);
    if (!found) return std::nullopt;
    return toReminder(found->todo, listID, QFileInfo(found->path));
}

Result<QString> VdirRemindersStore::create(const QString& listID, const QString& title) {
    const auto folder = listFolder(listID);
    if (!folder) return PlatformError{QStringLiteral("the list is no longer in the folder")};
    const QString uid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const ICalendarTodo todo = ICalendarTodo::create(uid, title, clock_.now());
    const QString name = uid + reminderSuffix;
    Result<void> written = WholeFileWriter::createNew(*folder + QLatin1Char('/') + name, todo.serialise(),
                                                      WholeFileWriter::ownerOnly);
    if (!written) return written.error();
    return reminderID(listID, name);
}

Result<void> VdirRemindersStore::rewrite(const QString& listID, const QString& id,
                                         const std::function<void(ICalendarTodo&)>& change) {
    auto found = find(listID, id);
    if (!found) return noSuchReminder();
    change(found->todo);
    return WholeFileWriter::replace(found->path, found->todo.serialise());
}

Result<void> VdirRemindersStore::setCompleted(const QString& listID, const QString& id, bool completed) {
    const QDateTime now = clock_.now();
    return rewrite(listID, id, [&](ICalendarTodo& todo) { todo.setCompleted(completed, now); });
}

Result<void> VdirRemindersStore::setTitle(const QString& listID, const QString& id, const QString& title) {
    const QDateTime now = clock_.now();
    return rewrite(listID, id, [&](ICalendarTodo& todo) { todo.setSummary(title, now); });
}

Result<void> VdirRemindersStore::remove(const QString& listID, const QString& id) {
    const auto found = find(listID, id);
    if (!found) return noSuchReminder();
    QFile file(found->path);
    if (!file.remove()) return PlatformError{QStringLiteral("remove: ") + file.errorString()};
    return Result<void>::success();
}

QStringList VdirRemindersStore::wantedFolders() const {
    const QString folder = root();
    if (folder.isEmpty()) return {};
    QStringList wanted{folder};
    for (const QFileInfo& list : listFolders(folder))
        if (!list.fileName().startsWith(QLatin1Char('.'))) wanted.append(list.filePath());
    return wanted;
}

void VdirRemindersStore::observe() {
    if (watch_) return;
    // A folder connected before defaults were kept: the list shown until
    // now (the first) becomes the default.
    adoptDefaultList();
    watch_ = std::make_unique<VdirFolderWatch>(
        files_, clock_, [this] { return wantedFolders(); }, [this] { emit changed(); });
    watch_->start();
}

bool VdirRemindersStore::isPolling() const { return watch_ && watch_->isPolling(); }

// Access is lost when the folder cannot be read: the place to mend that is
// the folder around it, in the file manager.
Result<void> VdirRemindersStore::openAccessSettings() {
    const QString folder = root().isEmpty() ? defaultFolder_ : root();
    const QString around = QFileInfo(folder).absolutePath();
    return XdgOpen::open(QUrl::fromLocalFile(around), this, [](const PlatformError& why) {
        qCWarning(logReminderFiles, "couldn't open the folder around the reminders folder: %ls",
                  qUtf16Printable(why.reason));
    });
}

// The folder's own application (a file manager, or the task tool the user
// made its default).
Result<void> VdirRemindersStore::openApplication(std::function<void(PlatformError)> notOpened) {
    return XdgOpen::open(QUrl::fromLocalFile(root()), this,
                         [notOpened = std::move(notOpened)](const PlatformError& why) {
                             qCWarning(logReminderFiles, "couldn't open the reminders folder: %ls",
                                       qUtf16Printable(why.reason));
                             if (notOpened) notOpened(why);
                         });
}

}  // namespace stashwell
