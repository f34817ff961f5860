#pragma once
// Scheme handlers as xdg-mime reports them, programs on PATH, detached
// starts through QProcess (argument lists, no shell), the applications of
// the .desktop files, and the file manager through its D-Bus interface
// (org.freedesktop.FileManager1).
#include "platform/DesktopApps.h"
#include "platform/linux/DesktopEntryIndex.h"

namespace stashwell {

class XdgDesktopApps : public DesktopApps {
public:
    bool hasSchemeHandler(const QString& scheme) override;
    std::optional<QString> findProgram(const QStringList& names) override;
    Result<void> startDetached(const QString& program, const QStringList& arguments) override;
    QList<InstalledApp> installedApplications() override;
    Result<void> showInFileManager(const QString& path, QObject* context,
                                   std::function<void(PlatformError)> notShown) override;

private:
    DesktopEntryIndex entries_{DesktopEntryIndex::standardFolders()};
};

}  // namespace stashwell
