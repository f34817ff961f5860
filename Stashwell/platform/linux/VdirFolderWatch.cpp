#include "platform/linux/VdirFolderWatch.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include "platform/linux/RemindersLog.h"

namespace stashwell {

VdirFolderWatch::VdirFolderWatch(FileSystem& files, Clock& clock, std::function<QStringList()> folders,
                                 std::function<void()> changed)
    : files_(files), clock_(clock), folders_(std::move(folders)), changed_(std::move(changed)) {}

VdirFolderWatch::~VdirFolderWatch() = default;

void VdirFolderWatch::start() {
    if (started_) return;
    started_ = true;
    watchFolders();
    lastFingerprint_ = unwatchedFingerprint();
}

void VdirFolderWatch::watchFolders() {
    const QStringList wanted = folders_();
    for (auto watch = watches_.begin(); watch != watches_.end();) {
        if (!wanted.contains(watch->first) || !watch->second->isWatching())
            watch = watches_.erase(watch);
        else
            ++watch;
    }
    QStringList unwatched;
    for (const QString& folder : wanted) {
        if (watches_.count(folder)) continue;
        Result<std::unique_ptr<FolderSubscription>> watched =
            files_.watch(folder, [this] { folderChanged(); });
        if (watched) {
            if (unwatched_.contains(folder))
                qCInfo(logReminderFiles, "watching the reminders folder %ls again", qUtf16Printable(folder));
            watches_[folder] = std::move(*watched);
            continue;
        }
        if (!unwatched_.contains(folder))
            qCWarning(logReminderFiles,
                      "can't watch the reminders folder %ls (%ls); looking at it every %g s",
                      qUtf16Printable(folder), qUtf16Printable(watched.error().reason), pollSeconds);
        unwatched.append(folder);
    }
    unwatched_ = std::move(unwatched);
    if (unwatched_.isEmpty())
        poll_.reset();
    else if (!poll_)
        poll_ = clock_.every(pollSeconds, [this] { pollTick(); });
}

QString VdirFolderWatch::unwatchedFingerprint() const {
    QString print;
    for (const QString& folder : unwatched_) {
        print += folder + QLatin1Char('\n');
        const QFileInfoList entries = QDir(folder).entryInfoList(
            QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name);
        for (const QFileInfo& file : entries)
            print += QStringLiteral("%1 %2 %3\n")
                         .arg(file.fileName())
                         .arg(file.size())
                         .arg(file.lastModified().toMSecsSinceEpoch());
    }
    return print;
}

void VdirFolderWatch::pollTick() {
    // The system may have watches to spare by now, or the folder may be back.
    watchFolders();
    const QString print = unwatchedFingerprint();
    if (print == lastFingerprint_) return;
    lastFingerprint_ = print;
    changed_();
}

void VdirFolderWatch::folderChanged() {
    pendingChange_ = clock_.after(settleSeconds, [this] {
        watchFolders();
        lastFingerprint_ = unwatchedFingerprint();
        changed_();
    });
}

}  // namespace stashwell
