#include "platform/linux/XdgDesktopApps.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace stashwell {

namespace {

// xdg-mime answers in milliseconds; a hung one must not hold the palette.
constexpr int queryTimeoutMs = 2000;

}  // namespace

bool XdgDesktopApps::hasSchemeHandler(const QString& scheme) {
    static const QRegularExpression schemeShape(QStringLiteral(R"(\A[A-Za-z][A-Za-z0-9+.-]*\z)"));
    if (!schemeShape.match(scheme).hasMatch()) return false;
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty()) return false;
    QProcess query;
    query.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"),
                          QStringLiteral("x-scheme-handler/") + scheme.toLower()});
    if (!query.waitForFinished(queryTimeoutMs)) {
        query.kill();
        query.waitForFinished(queryTimeoutMs);
        return false;
    }
    return query.exitStatus() == QProcess::NormalExit && query.exitCode() == 0 &&
           !query.readAllStandardOutput().trimmed().isEmpty();
}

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
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    if (!process.startDetached()) return PlatformError{process.errorString(), int(process.error())};
    return Result<void>::success();
}

}  // namespace stashwell
