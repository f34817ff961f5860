#pragma once
// What the launch alert says when the history database cannot be opened.
// SQLite calls a full disk a "disk I/O error" when it cannot grow the files
// beside the database, so the free space on the disk decides whether the
// alert says that the disk is full.
#include <QString>

#include <exception>
#include <optional>

namespace stashwell {

class HistoryOpenFailure {
public:
    // Less than this left to the user counts as a full disk.
    static constexpr qint64 fullDiskBytes = 8 * 1024 * 1024;
    static inline const QString fullDiskDetail =
        QStringLiteral("The disk is full. Free up some space, then open Stashwell again.");

    // The alert's detail: the error's own description, or the full-disk text
    // when the database could not write and the disk has (almost) no room,
    // or a file operation failed for want of space. A failed repair says it
    // in the same words.
    static QString detail(const std::exception& error, std::optional<qint64> bytesFree);
    // The bytes the user may still write on the disk that holds the folder
    // (or its nearest existing parent); none when the system cannot say.
    static std::optional<qint64> bytesFree(const QString& folder);
};

}  // namespace stashwell
