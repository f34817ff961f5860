#pragma once
// Files through POSIX calls: statx for birth times, O_NOFOLLOW reads with
// read() (never mmap), inotify for folder changes, the freedesktop trash.
#include "platform/FileSystem.h"

namespace stashwell {

class LinuxFileSystem final : public FileSystem {
public:
    std::optional<QStringList> list(const QString& folder, QString* error) override;
    std::optional<FileFacts> facts(const QString& path) override;
    bool hasScreenCaptureMarker(const QString& path) override;
    std::optional<QByteArray> readRegularFile(const QString& path, qint64 maxBytes) override;
    bool moveToTrash(const QString& path, QString* error) override;
    std::unique_ptr<FolderSubscription> watch(const QString& folder, std::function<void()> changed,
                                              int* errorNumber) override;

};

}  // namespace stashwell
