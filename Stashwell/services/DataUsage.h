#pragma once
// How much disk space Stashwell's data takes and how full the disk of the
// home folder is. Measuring walks the data folder, so it runs off the main
// thread; it never fails: what can't be read counts as 0.
#include <QString>

namespace stashwell {

struct DataUsage {
    // Allocated bytes of every regular file below the data folder.
    qint64 total = 0;
    // The same below its Images folder.
    qint64 images = 0;
    // The history: its database with the database's journal files, and the
    // blurred copies of images beside it.
    qint64 history = 0;
    // The reminders kept in the data folder's Reminders folder (the task
    // files' default place).
    qint64 reminders = 0;
    // The free and the whole space of the home folder's disk; 0 when unknown.
    qint64 diskAvailable = 0;
    qint64 diskCapacity = 0;

    static DataUsage measure(const QString& dataFolder, const QString& homeFolder);

    bool operator==(const DataUsage&) const = default;
};

// The bytes allocated on disk (not the lengths) of the regular files below
// the folder, subfolders included; links are counted as links, never
// followed. 0 when the folder can't be listed; entries that can't be read
// are left out.
qint64 directoryAllocatedSize(const QString& folder);

}  // namespace stashwell
