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

    // Points an enabled entry of ours at this program, so a login starts the
    // copy the user runs now (an installed one rather than a build folder's).
    // An entry that is not ours to the letter, but for its path, stays as it is.
    Result<void> followProgram();

private:
    // Longer than any entry of ours; a larger file is not ours.
    static constexpr qint64 maximumEntrySize = 64 * 1024;

    static QString entryTemplate();
    static bool isOurEntry(const QString& text);
    std::optional<QString> entryText() const;
    Result<void> writeEntry();

    QString folder_;
    QString executable_;
    bool launchedAtLogin_;
};

}  // namespace stashwell
