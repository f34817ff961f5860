#pragma once
// Files through POSIX calls: statx for birth times, O_NOFOLLOW reads with
// read() (never mmap), inotify for folder changes, the freedesktop trash.
#include "platform/FileSystem.h"

namespace stashwell {

class LinuxFileSystem final : public FileSystem {
public:
    Result<QStringList> list(const QString& folder) override;
    Result<FileFacts> facts(const QString& path) override;
    bool hasScreenCaptureMarker(const QString& path) override;
    Result<QByteArray> readRegularFile(const QString& path, qint64 maxBytes) override;
    Result<void> moveToTrash(const QString& path) override;
    Result<void> createFolder(const QString& folder) override;
    Result<std::unique_ptr<FolderSubscription>> watch(const QString& folder,
                                                      std::function<void()> changed) override;
};

}  // namespace stashwell
