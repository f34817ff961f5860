#pragma once
// Writes a whole file so that a failure is never taken for success: every
// write, the flush to disk, the close and the rename are checked, and a failed
// attempt leaves no partial or temporary file behind and an existing file as
// it was. Written with POSIX calls rather than QSaveFile, whose commit() was
// seen returning true after a failed flush. Safe to use from any thread.
#include <QByteArray>
#include <QFileDevice>
#include <QString>

#include <optional>

#include "platform/Result.h"

namespace stashwell {

// A failure's reason names the failed step and gives the system's message
// ("write: File too large"); its code is the system's error number (EEXIST:
// createNew found the name taken).
class WholeFileWriter {
public:
    // Read and write for the owner only: the mode of the app's private files.
    static constexpr QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

    // Writes data to a new file at path and never to a file that exists
    // already, even one that appeared after the caller chose the name. The
    // file has the given permissions, else the process's default for new
    // files. Succeeds once the whole file is on disk; on a failure the file
    // is gone.
    static Result<void> createNew(const QString& path, const QByteArray& data,
                                  std::optional<QFileDevice::Permissions> permissions = std::nullopt);

    // Replaces the file at path (or creates it) in one step: data goes to a
    // hidden temporary file in the same folder, which is renamed over the
    // target only once it is complete on disk, so readers see the old file or
    // the new one, never a part. A symbolic link is followed and the file it
    // names is replaced. The file has the given permissions, else those of the
    // file it replaces, else the process's default. Succeeds once the new
    // file is in place; on a failure the old file is untouched.
    static Result<void> replace(const QString& path, const QByteArray& data,
                                std::optional<QFileDevice::Permissions> permissions = std::nullopt);

    // Whether a file name has the shape of the hidden temporary files that
    // replace() writes: one left behind by a process that was killed while
    // writing is ours to remove.
    static bool isTemporaryFileName(const QString& name);
    // Whether it is such a temporary file for the target of that file name.
    static bool isTemporaryFileOf(const QString& name, const QString& targetName);
};

}  // namespace stashwell
