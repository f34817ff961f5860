#include "platform/fake/FakeFileSystem.h"

#include <QFileInfo>

#include <cerrno>

namespace stashwell {

class FakeSubscription final : public FolderSubscription {
public:
    FakeSubscription(FakeFileSystem& fs, QString folder, std::shared_ptr<std::function<void()>> callback)
        : fs_(fs), folder_(std::move(folder)), callback_(std::move(callback)) {
        ++fs_.watchesRunning;
    }
    ~FakeSubscription() override {
        const std::lock_guard lock(fs_.mutex_);
        fs_.watches_.remove(folder_, callback_);
        --fs_.watchesRunning;
    }

private:
    FakeFileSystem& fs_;
    QString folder_;
    std::shared_ptr<std::function<void()>> callback_;
};

namespace {
QString parentOf(const QString& path) { return QFileInfo(path).path(); }
}  // namespace

std::optional<QStringList> FakeFileSystem::list(const QString& folder, QString* error) {
    const std::lock_guard lock(mutex_);
    if (!folders_.contains(folder) || !folders_[folder].first) {
        if (error) *error = QStringLiteral("13 Permission denied");
        return std::nullopt;
    }
    QStringList names;
    for (auto it = files_.cbegin(); it != files_.cend(); ++it)
        if (parentOf(it.key()) == folder) names << QFileInfo(it.key()).fileName();
    return names;
}

std::optional<FileFacts> FakeFileSystem::facts(const QString& path) {
    const std::lock_guard lock(mutex_);
    if (!files_.contains(path) || files_[path].unreadableFacts) return std::nullopt;
    const File& f = files_[path];
    FileFacts facts{f.isRegular, f.isSymlink, f.sizeOverride.value_or(f.content.size()), std::nullopt};
    if (f.created.isValid()) facts.created = f.created;
    return facts;
}

bool FakeFileSystem::hasScreenCaptureMarker(const QString& path) {
    const std::lock_guard lock(mutex_);
    return files_.contains(path) && files_[path].marker;
}

std::optional<QByteArray> FakeFileSystem::readRegularFile(const QString& path, qint64 maxBytes) {
    const std::lock_guard lock(mutex_);
    if (!files_.contains(path)) return std::nullopt;
    const File& f = files_[path];
    if (!f.isRegular || f.isSymlink || f.content.size() > maxBytes) return std::nullopt;
    return f.content;
}

bool FakeFileSystem::moveToTrash(const QString& path, QString* error) {
    const std::lock_guard lock(mutex_);
    if (!files_.contains(path)) {
        if (error) *error = QStringLiteral("No such file");
        return false;
    }
    files_.remove(path);
    trashed << path;
    return true;
}

std::unique_ptr<FolderSubscription> FakeFileSystem::watch(const QString& folder, std::function<void()> changed,
                                                          int* errorNumber) {
    const std::lock_guard lock(mutex_);
    if (!folders_.contains(folder) || !folders_[folder].second) {
        if (errorNumber) *errorNumber = EACCES;
        return nullptr;
    }
    auto callback = std::make_shared<std::function<void()>>(std::move(changed));
    watches_.insert(folder, callback);
    return std::make_unique<FakeSubscription>(*this, folder, callback);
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
    QList<std::shared_ptr<std::function<void()>>> callbacks;
    {
        const std::lock_guard lock(mutex_);
        callbacks = watches_.values(folder);
    }
    for (const auto& callback : callbacks) (*callback)();
}

}  // namespace stashwell
