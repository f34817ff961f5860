/*
 * Compares folders in one settled form, so that a link or a relative path to a forbidden place is
 * refused like the place itself.
 */
#include "services/ScreenshotFolderRule.h"

#include <QDir>
#include <QFileInfo>

namespace stashwell {

namespace {

// The folder as one absolute path, with links resolved where it exists.
QString settled(const QString& path) {
    const QFileInfo info(path);
    // Empty when the path does not exist; the absolute path then stands in for it.
    const QString canonical = info.canonicalFilePath();
    return QDir::cleanPath(canonical.isEmpty() ? info.absoluteFilePath() : canonical);
}

bool isWithin(const QString& path, const QString& folder) {
    // The added slash keeps siblings apart: "/a/data2" is not within "/a/data", but "/a/data/x"
    // is.
    return path == folder || path.startsWith(folder + u'/');
}

}  // namespace

std::optional<QString> screenshotFolderRefusal(const QString& folder, const QString& homeFolder,
                                               const QString& dataFolder) {
    const QString path = settled(folder);
    if (path == u"/")
        return QStringLiteral("Stashwell can't watch the whole disk. Choose a folder of screenshots.");
    // An empty home or data folder skips its check.
    if (!homeFolder.isEmpty() && path == settled(homeFolder))
        return QStringLiteral(
            "Stashwell can't watch your whole home folder. Choose a folder of screenshots.");
    if (!dataFolder.isEmpty() && isWithin(path, settled(dataFolder)))
        return QStringLiteral("That folder holds Stashwell's own data. Choose a folder of screenshots.");
    return std::nullopt;
}

}  // namespace stashwell
