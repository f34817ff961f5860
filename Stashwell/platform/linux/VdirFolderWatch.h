#pragma once
// Tells of changes in a set of folders that other programs change at any
// time: each folder is watched, which also tells of files edited in place,
// and only a folder that cannot be watched (the system has no watch to
// spare, the folder is not there yet) is looked at on a timer, until it can
// be watched again. A burst of changes (a temporary file and its rename) is
// told as one. Main thread only.
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>

#include "platform/Clock.h"
#include "platform/FileSystem.h"

namespace stashwell {

class VdirFolderWatch {
public:
    // How often a folder that cannot be watched is looked at.
    static constexpr double pollSeconds = 30;
    // A burst is told once the folders have been quiet this long.
    static constexpr double settleSeconds = 0.2;

    // `folders` names the folders to watch; it is asked again after each
    // change, so folders that come and go are followed.
    VdirFolderWatch(FileSystem& files, Clock& clock, std::function<QStringList()> folders,
                    std::function<void()> changed);
    ~VdirFolderWatch();

    void start();
    bool isPolling() const { return poll_ != nullptr; }

private:
    void watchFolders();
    void folderChanged();
    void pollTick();
    // The names, sizes and times of everything in the unwatched folders, to
    // tell whether anything changed there since the last look.
    QString unwatchedFingerprint() const;

    FileSystem& files_;
    Clock& clock_;
    std::function<QStringList()> folders_;
    std::function<void()> changed_;
    bool started_ = false;
    std::map<QString, std::unique_ptr<FolderSubscription>> watches_;
    QStringList unwatched_;
    std::unique_ptr<ScheduledWork> poll_;
    std::unique_ptr<ScheduledWork> pendingChange_;
    QString lastFingerprint_;
};

}  // namespace stashwell
