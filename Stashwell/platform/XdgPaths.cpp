#include "platform/XdgPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace stashwell {

namespace {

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
    makePrivateFolder(path);
    return path;
}

bool XdgPaths::makePrivateFolder(const QString& path) {
    const QString clean = QDir::cleanPath(path);
    // Create from the outermost missing parent inwards so each new folder is
    // private from the start, not only after a later chmod.
    QStringList missing;
    for (QString p = clean; !p.isEmpty() && !QFileInfo::exists(p); p = QFileInfo(p).path()) {
        missing.prepend(p);
        if (p == QFileInfo(p).path()) break;
    }
    for (const QString& p : missing) {
        if (!QDir().mkdir(p, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner) && !QFileInfo(p).isDir())
            return false;
    }
    if (!QFileInfo(clean).isDir()) return false;
    return QFile::setPermissions(clean, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

}  // namespace stashwell
