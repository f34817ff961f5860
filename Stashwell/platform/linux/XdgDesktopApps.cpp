/*
 * Looks up installed programs and scheme handlers, starts programs, and shows files in a file
 * manager. hasSchemeHandler() and showInFileManager() wait for other processes and block the
 * caller meanwhile, with queryTimeoutMs bounding each wait. The application list is built from
 * entries_, and showing a file falls back on XdgOpen when the D-Bus call brings no reply.
 */
#include "platform/linux/XdgDesktopApps.h"

#include <QCollator>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

#include <QRegularExpression>
#include <QStandardPaths>
#include <algorithm>

#include "platform/linux/XdgOpen.h"

namespace stashwell {

namespace {

// xdg-mime answers in milliseconds; a hung one must not hold the palette.
constexpr int queryTimeoutMs = 2000;

}  // namespace

bool XdgDesktopApps::hasSchemeHandler(const QString& scheme) {
    // Accepts only the shape of a URI scheme: "web+app" passes, "1a" and an empty text do not.
    // Unlike $, \z does not let a trailing newline through.
    static const QRegularExpression schemeShape(QStringLiteral(R"(\A[A-Za-z][A-Za-z0-9+.-]*\z)"));
    if (!schemeShape.match(scheme).hasMatch()) return false;
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty()) return false;
    QProcess query;
    // Schemes ignore case, so "HTTPS" is asked for as x-scheme-handler/https.
    query.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"),
                          QStringLiteral("x-scheme-handler/") + scheme.toLower()});
    if (!query.waitForFinished(queryTimeoutMs)) {
        query.kill();
        // Waits again so that the killed process is gone before the QProcess object is destroyed.
        query.waitForFinished(queryTimeoutMs);
        return false;
    }
    // A normal exit is not enough: an empty answer means that no handler is set.
    return query.exitStatus() == QProcess::NormalExit && query.exitCode() == 0 &&
           !query.readAllStandardOutput().trimmed().isEmpty();
}

// The order of names is the order of preference; the first one found wins.
std::optional<QString> XdgDesktopApps::findProgram(const QStringList& names) {
    for (const QString& name : names) {
        const QString path = QStandardPaths::findExecutable(name);
        if (!path.isEmpty()) return path;
    }
    return std::nullopt;
}

Result<void> XdgDesktopApps::startDetached(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    // The program can outlive us, so it gets the null device instead of sharing our input and
    // output.
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    // Success means that the program was started, not that it went on to work.
    if (!process.startDetached()) return PlatformError{process.errorString(), int(process.error())};
    return Result<void>::success();
}

QList<InstalledApp> XdgDesktopApps::installedApplications() {
    QList<InstalledApp> apps;
    // An entry without a name is listed, and sorted, under its id.
    for (const DesktopEntry& entry : entries_.all())
        apps.append(
            {entry.id, entry.name.isEmpty() ? entry.id : entry.name, entry.icon, entry.startupWMClass});
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // The stable sort keeps names that compare equal in the order of entries_.
    std::stable_sort(apps.begin(), apps.end(), [&collator](const InstalledApp& a, const InstalledApp& b) {
        return collator.compare(a.name, b.name) < 0;
    });
    return apps;
}

Result<void> XdgDesktopApps::showInFileManager(const QString& path, QObject* context,
                                               std::function<void(PlatformError)> notShown) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    // ShowItems takes URIs, not plain paths.
    call << QStringList{QUrl::fromLocalFile(path).toString()} << QString();
    // An error and a timeout alike lead to the fallback below.
    const QDBusMessage answer = QDBusConnection::sessionBus().call(call, QDBus::Block, queryTimeoutMs);
    if (answer.type() == QDBusMessage::ReplyMessage) return Result<void>::success();
    // No file manager offers the interface: open the folder itself.
    const QFileInfo info(path);
    // For /home/a/x.txt this is /home/a; a directory is opened itself.
    const QString folder = info.isDir() ? info.absoluteFilePath() : info.absolutePath();
    // notShown is passed on only here; after a successful D-Bus call it is dropped uncalled.
    const Result<void> opened = XdgOpen::open(QUrl::fromLocalFile(folder), context, std::move(notShown));
    if (opened) return Result<void>::success();
    return PlatformError{QStringLiteral("no file manager (") + answer.errorMessage() +
                         QStringLiteral("), and ") + opened.error().reason};
}

}  // namespace stashwell
