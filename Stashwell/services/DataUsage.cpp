#include "services/DataUsage.h"

#include <QDir>
#include <QFile>
#include <QStorageInfo>

#include <sys/stat.h>
#include <filesystem>

namespace stashwell {

namespace {

qint64 allocatedSize(const char* path) {
    struct stat facts {};
    if (::lstat(path, &facts) != 0 || !S_ISREG(facts.st_mode)) return 0;
    return qint64(facts.st_blocks) * 512;  // st_blocks counts 512-byte units
}

// The database and the write-ahead log and shared memory beside it.
qint64 databaseAllocatedSize(const QString& dataFolder) {
    const QDir folder(dataFolder);
    qint64 sum = 0;
    for (const QString& name :
         folder.entryList({QStringLiteral("history.sqlite*")}, QDir::Files | QDir::Hidden))
        sum += allocatedSize(QFile::encodeName(folder.filePath(name)).constData());
    return sum;
}

}  // namespace

qint64 directoryAllocatedSize(const QString& folder) {
    namespace fs = std::filesystem;
    std::error_code error;
    // Without follow_directory_symlink the walk stays below the folder.
    fs::recursive_directory_iterator entries(fs::path(QFile::encodeName(folder).toStdString()),
                                             fs::directory_options::skip_permission_denied, error);
    if (error) return 0;
    qint64 sum = 0;
    for (auto it = fs::begin(entries); it != fs::end(entries); it.increment(error)) {
        if (error) break;  // the rest of the folder can't be listed
        sum += allocatedSize(it->path().c_str());
    }
    return sum;
}

DataUsage DataUsage::measure(const QString& dataFolder, const QString& homeFolder) {
    DataUsage usage;
    usage.total = directoryAllocatedSize(dataFolder);
    const QDir folder(dataFolder);
    usage.images = directoryAllocatedSize(folder.filePath(QStringLiteral("Images")));
    usage.history = databaseAllocatedSize(dataFolder) +
                    directoryAllocatedSize(folder.filePath(QStringLiteral("Sensitive")));
    usage.reminders = directoryAllocatedSize(folder.filePath(QStringLiteral("Reminders")));
    const QStorageInfo disk(homeFolder);
    if (disk.isValid() && disk.isReady()) {
        usage.diskAvailable = qMax<qint64>(disk.bytesAvailable(), 0);
        usage.diskCapacity = qMax<qint64>(disk.bytesTotal(), 0);
    }
    return usage;
}

}  // namespace stashwell
