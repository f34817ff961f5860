#pragma once
// The login item as an XDG autostart entry: the session starts every
// "<autostart folder>/stashwell.desktop" at login, and ours passes
// loginItemArgument so the started process knows how it was started.
#include "platform/LoginItem.h"

#include <QStringList>

#include <optional>

namespace stashwell {

class AutostartLoginItem final : public LoginItem {
public:
    // autostartFolder: normally ~/.config/autostart; executable: the absolute
    // path the entry starts; arguments: this process's command line.
    AutostartLoginItem(QString autostartFolder, QString executable, QStringList arguments);

    QString entryPath() const;

    bool isEnabled() const override;
    Result<void> setEnabled(bool enabled) override;
    bool launchedAsLoginItem() const override;

    // The Exec value that starts the executable with the login-item
    // argument, quoted and escaped as desktop entries require; none when the
    // path cannot be written there (a line break in it).
    static std::optional<QString> execLine(const QString& executable);

private:
    QString folder_;
    QString executable_;
    bool launchedAtLogin_;
};

}  // namespace stashwell
