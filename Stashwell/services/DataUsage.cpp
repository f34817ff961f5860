#include "services/DataUsage.h"

#include <QDir>
#include <QFile>
#include <QStorageInfo>

#include <sys/stat.h>
#include <filesystem>

namespace stashwell {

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
        struct stat facts {};
        if (::lstat(it->path().c_str(), &facts) != 0) continue;
        if (S_ISREG(facts.st_mode)) sum += qint64(facts.st_blocks) * 512;  // st_blocks counts 512-byte units
    }
    return sum;
}

DataUsage DataUsage::measure(const QString& dataFolder, const QString& homeFolder) {
    DataUsage usage;
    usage.total = directoryAllocatedSize(dataFolder);
    usage.images = directoryAllocatedSize(QDir(dataFolder).filePath(QStringLiteral("Images")));
    const QStorageInfo disk(homeFolder);
    if (disk.isValid() && disk.isReady()) {
        usage.diskAvailable = qMax<qint64>(disk.bytesAvailable(), 0);
        usage.diskCapacity = qMax<qint64>(disk.bytesTotal(), 0);
    }
    return usage;
}

}  // namespace stashwell
