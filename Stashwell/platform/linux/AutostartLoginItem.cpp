#include "platform/linux/AutostartLoginItem.h"

#include <QDir>
#include <QFile>

#include "platform/WholeFileWriter.h"
#include "platform/XdgPaths.h"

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
    return writeEntry();
}

Result<void> AutostartLoginItem::followProgram() {
    QFile file(entryPath());
    if (!file.exists()) return Result<void>::success();
    if (!file.open(QIODevice::ReadOnly)) return PlatformError{file.errorString()};
    const QString existing = QString::fromUtf8(file.read(maximumEntrySize + 1));
    file.close();
    const std::optional<QString> ours = entryText();
    // An entry the user wrote or changed by hand is theirs: only one that is
    // ours to the letter but for the program's path is brought up to date,
    // and one of ours that others may write (an earlier version left the
    // mode to the umask) is written again for the user alone.
    if (!ours || !isOurEntry(existing)) return Result<void>::success();
    const bool openToOthers =
        file.permissions().testAnyFlags(QFileDevice::WriteGroup | QFileDevice::WriteOther);
    if (existing == *ours && !openToOthers) return Result<void>::success();
    return writeEntry();
}

std::optional<QString> AutostartLoginItem::entryText() const {
    const std::optional<QString> exec = execLine(executable_);
    if (!exec) return std::nullopt;
    return entryTemplate().arg(*exec);
}

bool AutostartLoginItem::isOurEntry(const QString& text) {
    const QStringList lines = text.split(QLatin1Char('\n'));
    const QStringList template_ = entryTemplate().split(QLatin1Char('\n'));
    if (lines.size() != template_.size()) return false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (template_[i].startsWith(QStringLiteral("Exec="))) {
            if (!lines[i].startsWith(QStringLiteral("Exec=")) ||
                !lines[i].endsWith(QLatin1Char(' ') + loginItemArgument))
                return false;
        } else if (lines[i] != template_[i]) {
            return false;
        }
    }
    return true;
}

QString AutostartLoginItem::entryTemplate() {
    return QStringLiteral(
        "[Desktop Entry]\n"
        "Type=Application\n"
        "Name=Stashwell\n"
        "Comment=Keeps everything you copy and pastes it back\n"
        "Exec=%1\n"
        "Icon=stashwell\n"
        "Terminal=false\n"
        "NoDisplay=true\n"
        "X-GNOME-Autostart-enabled=true\n");
}

Result<void> AutostartLoginItem::writeEntry() {
    const std::optional<QString> entry = entryText();
    if (!entry)
        return PlatformError{QStringLiteral("the program's path cannot be written in a desktop entry")};
    // The session runs whatever the entry says at every login, so neither the
    // folder we make nor the entry is writable by anyone but the user,
    // whatever the umask.
    if (!XdgPaths::createMissingFolders(folder_))
        return PlatformError{QStringLiteral("the autostart folder could not be created")};
    // A failed write leaves an existing entry as it was.
    return WholeFileWriter::replace(entryPath(), entry->toUtf8(), WholeFileWriter::ownerOnly);
}

bool AutostartLoginItem::launchedAsLoginItem() const { return launchedAtLogin_; }

}  // namespace stashwell
