#pragma once
// Which folders may be watched for screenshots: never the root, the whole
// home folder or Stashwell's own data, whose files the import could copy
// into itself or move to the trash.
#include <QString>

#include <optional>

namespace stashwell {

// Why the folder may not be watched, as the user reads it; none when it may.
std::optional<QString> screenshotFolderRefusal(const QString& folder, const QString& homeFolder,
                                               const QString& dataFolder);

}  // namespace stashwell
