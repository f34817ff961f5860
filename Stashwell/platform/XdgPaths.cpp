#include "platform/XdgPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <cerrno>
#include <cstring>

namespace stashwell {

namespace {

PlatformError systemError(const char* step, int error) {
    return {QString::fromLatin1(step) + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(error)),
            error};
}

QString fromEnvironment(const char* variable, const QString& fallbackUnderHome) {
    const QString value = qEnvironmentVariable(variable);
    if (!value.isEmpty() && QDir::isAbsolutePath(value)) return QDir::cleanPath(value);
    return QDir::cleanPath(QDir::homePath() + u'/' + fallbackUnderHome);
}

}  // namespace

QString XdgPaths::home(Kind kind) {
    switch (kind) {
        case Kind::Data:
            return fromEnvironment("XDG_DATA_HOME", QStringLiteral(".local/share"));
        case Kind::Config:
            return fromEnvironment("XDG_CONFIG_HOME", QStringLiteral(".config"));
        case Kind::State:
            return fromEnvironment("XDG_STATE_HOME", QStringLiteral(".local/state"));
        case Kind::Cache:
            return fromEnvironment("XDG_CACHE_HOME", QStringLiteral(".cache"));
    }
    return QDir::homePath();
}

QString XdgPaths::appFolder(Kind kind, const QString& app) { return home(kind) + u'/' + app; }

QString XdgPaths::ensureAppFolder(Kind kind, const QString& app) {
    const QString path = appFolder(kind, app);
    // A folder that could not be made makes the first use of it fail, with
    // that use's own reason.
    static_cast<void>(makePrivateFolder(path));
    return path;
}

Result<void> XdgPaths::makePrivateFolder(const QString& path) {
    const QString clean = QDir::cleanPath(path);
    if (Result<void> made = createMissingFolders(clean); !made) return made;
    if (::chmod(QFile::encodeName(clean).constData(), 0700) != 0)
        return systemError("make the folder private", errno);
    return Result<void>::success();
}

Result<void> XdgPaths::createMissingFolders(const QString& path) {
    const QString clean = QDir::cleanPath(path);
    // Create from the outermost missing parent inwards so each new folder is
    // private from the start, not only after a later chmod.
    QStringList missing;
    for (QString p = clean; !p.isEmpty() && !QFileInfo::exists(p); p = QFileInfo(p).path()) {
        missing.prepend(p);
        if (p == QFileInfo(p).path()) break;
    }
    for (const QString& p : missing) {
        if (::mkdir(QFile::encodeName(p).constData(), 0700) == 0) continue;
        const int error = errno;
        if (!QFileInfo(p).isDir()) return systemError("create a folder", error);
    }
    if (!QFileInfo(clean).isDir()) return PlatformError{QStringLiteral("not a folder"), ENOTDIR};
    return Result<void>::success();
}

}  // namespace stashwell
