#include "platform/fake/FakeFileSystem.h"

#include <QFileInfo>

#include <atomic>
#include <cerrno>

namespace stashwell {

struct FakeFileSystem::Watch {
    std::function<void()> changed;
    std::atomic<bool> watching{true};
};

class FakeSubscription final : public FolderSubscription {
public:
    FakeSubscription(FakeFileSystem& fs, QString folder, std::shared_ptr<FakeFileSystem::Watch> watch)
        : fs_(fs), folder_(std::move(folder)), watch_(std::move(watch)) {
        ++fs_.watchesRunning;
    }
    ~FakeSubscription() override {
        const std::lock_guard lock(fs_.mutex_);
        fs_.watches_.remove(folder_, watch_);
        --fs_.watchesRunning;
    }

    bool isWatching() const override { return watch_->watching; }

private:
    FakeFileSystem& fs_;
    QString folder_;
    std::shared_ptr<FakeFileSystem::Watch> watch_;
};

namespace {
QString parentOf(const QString& path) { return QFileInfo(path).path(); }
const PlatformError permissionDenied{QStringLiteral("Permission denied"), EACCES};
const PlatformError noSuchFile{QStringLiteral("No such file or directory"), ENOENT};
}  // namespace

Result<QStringList> FakeFileSystem::list(const QString& folder) {
    const std::lock_guard lock(mutex_);
    if (!folders_.contains(folder) || !folders_[folder].first) return permissionDenied;
    QStringList names;
    for (auto it = files_.cbegin(); it != files_.cend(); ++it)
        if (parentOf(it.key()) == folder) names << QFileInfo(it.key()).fileName();
    return names;
}

Result<FileFacts> FakeFileSystem::facts(const QString& path) {
    const std::lock_guard lock(mutex_);
    if (folders_.contains(path)) return FileFacts{false, false, 0, std::nullopt};
    if (!files_.contains(path)) return noSuchFile;
    if (files_[path].unreadableFacts) return permissionDenied;
    const File& f = files_[path];
    FileFacts facts{f.isRegular, f.isSymlink, f.sizeOverride.value_or(f.content.size()), std::nullopt};
    if (f.created.isValid()) facts.created = f.created;
    return facts;
}

bool FakeFileSystem::hasScreenCaptureMarker(const QString& path) {
    const std::lock_guard lock(mutex_);
    return files_.contains(path) && files_[path].marker;
}

Result<QByteArray> FakeFileSystem::readRegularFile(const QString& path, qint64 maxBytes) {
    const std::lock_guard lock(mutex_);
    if (!files_.contains(path)) return noSuchFile;
    const File& f = files_[path];
    if (f.isSymlink) return PlatformError{QStringLiteral("Too many levels of symbolic links"), ELOOP};
    if (!f.isRegular) return PlatformError{QStringLiteral("not a regular file")};
    if (f.content.size() > maxBytes) return PlatformError{QStringLiteral("larger than the limit"), EFBIG};
    return f.content;
}

Result<void> FakeFileSystem::moveToTrash(const QString& path) {
    const std::lock_guard lock(mutex_);
    if (!files_.contains(path)) return noSuchFile;
    files_.remove(path);
    trashed << path;
    return Result<void>::success();
}

Result<std::unique_ptr<FolderSubscription>> FakeFileSystem::watch(const QString& folder,
                                                                  std::function<void()> changed) {
    const std::lock_guard lock(mutex_);
    if (outOfWatches) return PlatformError{QStringLiteral("No space left on device"), ENOSPC};
    if (!folders_.contains(folder) || !folders_[folder].second) return permissionDenied;
    auto watch = std::make_shared<Watch>();
    watch->changed = std::move(changed);
    watches_.insert(folder, watch);
    return std::unique_ptr<FolderSubscription>(std::make_unique<FakeSubscription>(*this, folder, watch));
}

Result<void> FakeFileSystem::createFolder(const QString& folder) {
    const std::lock_guard lock(mutex_);
    if (refusedFolders.contains(folder)) return refusedFolders.value(folder);
    if (files_.contains(folder)) return PlatformError{QStringLiteral("Not a directory"), ENOTDIR};
    if (!folders_.contains(folder)) {
        folders_[folder] = {true, true};
        createdFolders << folder;
    }
    return Result<void>::success();
}

void FakeFileSystem::addFolder(const QString& folder, bool readable, bool watchable) {
    const std::lock_guard lock(mutex_);
    folders_[folder] = {readable, watchable};
}

void FakeFileSystem::put(const QString& path, File file) {
    const std::lock_guard lock(mutex_);
    files_[path] = std::move(file);
}

FakeFileSystem::File* FakeFileSystem::file(const QString& path) {
    const std::lock_guard lock(mutex_);
    return files_.contains(path) ? &files_[path] : nullptr;
}

void FakeFileSystem::remove(const QString& path) {
    const std::lock_guard lock(mutex_);
    files_.remove(path);
}

void FakeFileSystem::notify(const QString& folder) {
    QList<std::shared_ptr<Watch>> watches;
    {
        const std::lock_guard lock(mutex_);
        watches = watches_.values(folder);
    }
    for (const auto& watch : watches)
        if (watch->watching) watch->changed();
}

void FakeFileSystem::endWatches(const QString& folder) {
    QList<std::shared_ptr<Watch>> watches;
    {
        const std::lock_guard lock(mutex_);
        watches = watches_.values(folder);
    }
    for (const auto& watch : watches) {
        if (!watch->watching.exchange(false)) continue;
        watch->changed();
    }
}

}  // namespace stashwell
