/*
 * Chooses between an error's own text and the full-disk message, and measures the free space that
 * the choice may rest on. The caller gets the figure from bytesFree and passes it to detail, which
 * itself never looks at the disk.
 */
#include "app/HistoryOpenFailure.h"

#include <sqlite3.h>
#include <QFileInfo>
#include <QStorageInfo>

#include <cerrno>
#include <system_error>

#include "MarrowdeckCore/Database/DatabaseError.h"
#include "MarrowdeckCore/History/HistoryFileError.h"

namespace stashwell {

QString HistoryOpenFailure::detail(const std::exception& error, std::optional<qint64> bytesFree) {
    const QString described = QString::fromUtf8(error.what());
    // A file operation (a rename, a copy) says so itself.
    if (const auto* system = dynamic_cast<const std::system_error*>(&error)) {
        // Mapping to the portable condition lets one comparison cover different error categories.
        // EDQUOT, a used-up quota, has no std::errc name, so its condition is built by hand.
        const std::error_condition condition = system->code().default_error_condition();
        if (condition == std::errc::no_space_on_device ||
            condition == std::error_condition(EDQUOT, std::generic_category()))
            return fullDiskDetail;
    }
    const auto* database = dynamic_cast<const marrowdeck::DatabaseError*>(&error);
    // A file that is not our history says so whatever the disk holds.
    if (!database || dynamic_cast<const marrowdeck::HistoryFileError*>(&error)) return described;
    const int code = database->resultCode();
    const bool couldNotWrite = code == SQLITE_FULL || code == SQLITE_IOERR || code == SQLITE_CANTOPEN;
    // With SQLITE_IOERR and 5,000,000 bytes left, below the limit of 8,388,608, the disk is called
    // full; with an unknown figure the error's own text stands.
    if (couldNotWrite && bytesFree && *bytesFree < fullDiskBytes) return fullDiskDetail;
    return described;
}

std::optional<qint64> HistoryOpenFailure::bytesFree(const QString& folder) {
    QFileInfo place(folder);
    // Climbs one parent at a time, since a folder not yet made has no disk to ask about; the root
    // ends the climb.
    while (!place.exists() && !place.isRoot() && !place.absolutePath().isEmpty())
        place = QFileInfo(place.absolutePath());
    const QStorageInfo disk(place.absoluteFilePath());
    if (!disk.isValid() || !disk.isReady() || disk.bytesAvailable() < 0) return std::nullopt;
    return disk.bytesAvailable();
}

}  // namespace stashwell
