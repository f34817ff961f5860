#pragma once
// Scheme handlers as xdg-mime reports them, programs on PATH, and detached
// starts through QProcess (argument lists, no shell).
#include "platform/DesktopApps.h"

namespace stashwell {

class XdgDesktopApps : public DesktopApps {
public:
    bool hasSchemeHandler(const QString& scheme) override;
    std::optional<QString> findProgram(const QStringList& names) override;
    Result<void> startDetached(const QString& program, const QStringList& arguments) override;
};

}  // namespace stashwell
