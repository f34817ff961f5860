#pragma once
// An in-memory file tree for the capture tests: files with content, kind,
// creation time and marker; folder watches fired by notify().
#include "platform/FileSystem.h"

#include <QMap>
#include <mutex>

namespace stashwell {

class FakeFileSystem final : public FileSystem {
public:
    struct File {
        QByteArray content;
        QDateTime created;
        bool isRegular = true;
        bool isSymlink = false;
        bool marker = false;
        bool unreadableFacts = false;
        std::optional<qint64> sizeOverride;  // a size that differs from the content
    };

    Result<QStringList> list(const QString& folder) override;
    Result<FileFacts> facts(const QString& path) override;
    bool hasScreenCaptureMarker(const QString& path) override;
    Result<QByteArray> readRegularFile(const QString& path, qint64 maxBytes) override;
    Result<void> moveToTrash(const QString& path) override;
    // Adds the folder (readable and watchable), unless refusedFolders holds it.
    Result<void> createFolder(const QString& folder) override;
    Result<std::unique_ptr<FolderSubscription>> watch(const QString& folder,
                                                      std::function<void()> changed) override;

    void addFolder(const QString& folder, bool readable = true, bool watchable = true);
    void put(const QString& path, File file);
    File* file(const QString& path);
    void remove(const QString& path);
    // Fires the watches of a folder, as a change in it would.
    void notify(const QString& folder);
    // Ends the watches of a folder, as its removal would, and fires them.
    void endWatches(const QString& folder);

    QStringList trashed;
    QStringList createdFolders;
    // Folders whose creation fails, with this error.
    QMap<QString, PlatformError> refusedFolders;
    int watchesRunning = 0;
    // While set, every new watch fails as when the system has none to spare.
    bool outOfWatches = false;

private:
    std::recursive_mutex mutex_;
    QMap<QString, File> files_;
    QMap<QString, std::pair<bool, bool>> folders_;  // readable, watchable
    struct Watch;
    QMultiMap<QString, std::shared_ptr<Watch>> watches_;
    friend class FakeSubscription;
};

}  // namespace stashwell
