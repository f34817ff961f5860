#pragma once
// The files the capture code looks at: folder listings, a file's kind, size
// and creation time, safe whole-file reads, the trash, and change
// notifications for a folder.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cerrno>
#include <functional>
#include <memory>
#include <optional>

#include "platform/Result.h"

namespace stashwell {

struct FileFacts {
    bool isRegular = false;
    bool isSymlink = false;
    std::optional<qint64> size;
    // The birth time where the file system keeps one, else the last change.
    std::optional<QDateTime> created;
};

// A running folder watch; destroying it ends the watch.
class FolderSubscription {
public:
    virtual ~FolderSubscription() = default;
    // False once the folder itself was removed or moved away: nothing more
    // will be announced for its path.
    virtual bool isWatching() const = 0;
};

// Whether a failed watch failed for want of the system's resources (no
// watches or descriptors left) rather than because of the folder.
inline bool isOutOfWatches(const PlatformError& failure) {
    return failure.code == ENOSPC || failure.code == EMFILE || failure.code == ENFILE ||
           failure.code == ENOMEM;
}

// A failure's code is the system's error number where the system gave one.
class FileSystem {
public:
    virtual ~FileSystem() = default;

    // The names in a folder (without "." and "..").
    virtual Result<QStringList> list(const QString& folder) = 0;
    // What the path itself is (a symbolic link is not followed).
    virtual Result<FileFacts> facts(const QString& path) = 0;
    // Whether the file carries a marker that a screenshot tool wrote it.
    virtual bool hasScreenCaptureMarker(const QString& path) = 0;
    // The whole content of a regular file of at most maxBytes, read without
    // following a symbolic link and without mapping it (a file truncated while
    // we read is just shorter). Anything else (a link, a folder, a larger
    // file) is a failure.
    virtual Result<QByteArray> readRegularFile(const QString& path, qint64 maxBytes) = 0;
    virtual Result<void> moveToTrash(const QString& path) = 0;
    // Makes the folder and any missing folder above it; a folder that is
    // there already is a success, anything else in its place a failure.
    virtual Result<void> createFolder(const QString& folder) = 0;
    // Calls `changed` on the main thread after entries of the folder were
    // created, written, renamed or removed, and when the folder itself goes,
    // until the subscription is destroyed. Fails when the folder cannot be
    // opened for watching or the system has no watch to spare
    // (isOutOfWatches).
    virtual Result<std::unique_ptr<FolderSubscription>> watch(const QString& folder,
                                                              std::function<void()> changed) = 0;
};

}  // namespace stashwell
