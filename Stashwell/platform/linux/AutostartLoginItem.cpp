#include "platform/linux/AutostartLoginItem.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace stashwell {
namespace {

const QString entryFileName = QStringLiteral("stashwell.desktop");

// Characters that oblige an Exec argument to be quoted.
bool needsQuoting(const QString& argument) {
    static const QString reserved = QStringLiteral(" \t\"'\\><~|&;$*?#()`");
    for (QChar c : argument) {
        if (reserved.contains(c)) return true;
    }
    return argument.isEmpty();
}

}  // namespace

AutostartLoginItem::AutostartLoginItem(QString autostartFolder, QString executable, QStringList arguments)
    : folder_(std::move(autostartFolder)),
      executable_(std::move(executable)),
      launchedAtLogin_(arguments.mid(1).contains(loginItemArgument)) {}

QString AutostartLoginItem::entryPath() const { return QDir(folder_).filePath(entryFileName); }

std::optional<QString> AutostartLoginItem::execLine(const QString& executable) {
    if (executable.contains(QLatin1Char('\n')) || executable.contains(QLatin1Char('\r'))) return std::nullopt;
    QString argument = executable;
    // Field codes: a literal percent sign is written twice.
    argument.replace(QLatin1Char('%'), QStringLiteral("%%"));
    if (needsQuoting(executable)) {
        QString quoted;
        for (QChar c : argument) {
            if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') ||
                c == QLatin1Char('\\'))
                quoted += QLatin1Char('\\');
            quoted += c;
        }
        argument = QLatin1Char('"') + quoted + QLatin1Char('"');
    }
    // The value is itself a desktop-entry string, where a backslash is escaped once more.
    argument.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    return argument + QLatin1Char(' ') + loginItemArgument;
}

bool AutostartLoginItem::isEnabled() const { return QFile::exists(entryPath()); }

Result<void> AutostartLoginItem::setEnabled(bool enabled) {
    if (!enabled) {
        QFile entry(entryPath());
        if (entry.exists() && !entry.remove()) return PlatformError{entry.errorString()};
        return Result<void>::success();
    }
    const std::optional<QString> exec = execLine(executable_);
    if (!exec)
        return PlatformError{QStringLiteral("the program's path cannot be written in a desktop entry")};
    if (!QDir().mkpath(folder_))
        return PlatformError{QStringLiteral("the autostart folder could not be created")};
    QSaveFile file(entryPath());
    if (!file.open(QIODevice::WriteOnly)) return PlatformError{file.errorString()};
    const QString entry = QStringLiteral(
                              "[Desktop Entry]\n"
                              "Type=Application\n"
                              "Name=Stashwell\n"
                              "Comment=Keeps everything you copy and pastes it back\n"
                              "Exec=%1\n"
                              "Icon=stashwell\n"
                              "Terminal=false\n"
                              "NoDisplay=true\n"
                              "X-GNOME-Autostart-enabled=true\n")
                              .arg(*exec);
    const QByteArray text = entry.toUtf8();
    // An unfinished file is removed when `file` goes without a commit.
    if (file.write(text) != text.size() || !file.commit()) return PlatformError{file.errorString()};
    return Result<void>::success();
}

bool AutostartLoginItem::launchedAsLoginItem() const { return launchedAtLogin_; }

}  // namespace stashwell
