#include "platform/linux/XdgOpen.h"

#include <QProcess>
#include <QStandardPaths>

#include <unistd.h>

#include "platform/ContextGuard.h"

namespace stashwell {

namespace {

constexpr int startDeadlineMs = 5000;

}  // namespace

Result<void> XdgOpen::open(const QUrl& url, QObject* context, std::function<void(PlatformError)> notOpened) {
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (program.isEmpty()) return PlatformError{QStringLiteral("no xdg-open to open it with")};
    // Not parented: a browser that xdg-open runs in the foreground keeps it
    // running as long as the browser lives, past our own end.
    auto* process = new QProcess;
    process->setProgram(program);
    process->setArguments({url.toString(QUrl::FullyEncoded)});
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    // A session of its own: what it starts is no child of our terminal.
    process->setChildProcessModifier([] { ::setsid(); });
    auto tell = notOpened ? guardedBy(context, std::move(notOpened)) : std::function<void(PlatformError)>();
    QObject::connect(
        process, &QProcess::finished, process,
        [process, tell = std::move(tell)](int code, QProcess::ExitStatus status) {
            process->deleteLater();
            if ((status == QProcess::NormalExit && code == 0) || !tell) return;
            tell(status == QProcess::NormalExit
                     ? PlatformError{QStringLiteral("xdg-open could not open it (exit status %1)").arg(code),
                                     code}
                     : PlatformError{QStringLiteral("xdg-open ended abnormally")});
        });
    process->start();
    if (!process->waitForStarted(startDeadlineMs)) {
        const PlatformError failed{QStringLiteral("couldn't start xdg-open: ") + process->errorString()};
        process->deleteLater();
        return failed;
    }
    return Result<void>::success();
}

}  // namespace stashwell
