#include "foundation/DiagnosticLog.h"

#include <QFile>
#include <QFileInfo>
#include <QtGlobal>

#include <atomic>
#include <cstring>
#include <optional>

#include "foundation/Log.h"
#include "platform/WorkQueue.h"
#include "platform/XdgPaths.h"

namespace stashwell {

namespace {

std::atomic<DiagnosticLog*> installedLog{nullptr};
QtMessageHandler previousHandler = nullptr;

LogSeverity severityOf(QtMsgType type) {
    switch (type) {
        case QtWarningMsg:
            return LogSeverity::warning;
        case QtCriticalMsg:
        case QtFatalMsg:
            return LogSeverity::error;
        default:
            return LogSeverity::info;
    }
}

void handleMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    const char* category = context.category ? context.category : "";
    const std::size_t prefixLength = std::strlen(logCategoryPrefix);
    DiagnosticLog* log = installedLog.load();
    if (log && std::strncmp(category, logCategoryPrefix, prefixLength) == 0) {
        log->write(severityOf(type), QString::fromLatin1(category + prefixLength), message);
        return;
    }
    if (previousHandler) previousHandler(type, context, message);
}

}  // namespace

DiagnosticLog::DiagnosticLog(QString filePath, WorkQueue& fileWorker, SystemLog& systemLog, WallClock clock)
    : filePath_(std::move(filePath)),
      fileWorker_(fileWorker),
      systemLog_(systemLog),
      clock_(clock ? std::move(clock) : WallClock([] { return QDateTime::currentDateTimeUtc(); })) {}

DiagnosticLog::~DiagnosticLog() {
    if (installed_) {
        installedLog.store(nullptr);
        qInstallMessageHandler(previousHandler);
    }
}

void DiagnosticLog::install() {
    installedLog.store(this);
    previousHandler = qInstallMessageHandler(handleMessage);
    installed_ = true;
}

void DiagnosticLog::write(LogSeverity severity, const QString& category, const QString& message) {
    const QString clean = escaped(message);
    systemLog_.write(severity, category, clean);
    QByteArray line = formatLine(clock_(), severity, category, clean);
    fileWorker_.post([this, line = std::move(line)] {
        const std::optional<QString> failure = appendLine(filePath_, line);
        // The log cannot report its own file through itself: the system log
        // hears of it once, and the lines keep reaching the system log.
        if (failure && !reportedFileFailure_) {
            reportedFileFailure_ = true;
            systemLog_.write(LogSeverity::warning, QStringLiteral("app"),
                             QStringLiteral("can't write the diagnostics file: ") + escaped(*failure));
        }
    });
}

QString DiagnosticLog::escaped(const QString& message) {
    QString result;
    result.reserve(message.size());
    for (const QChar c : message) {
        const char16_t u = c.unicode();
        if (u == u'\n')
            result += QStringLiteral("\\n");
        else if (u == u'\r')
            result += QStringLiteral("\\r");
        else if (u == u'\t')
            result += QStringLiteral("\\t");
        else if (u < 0x20 || u == 0x7f || (u >= 0x80 && u < 0xa0) || u == 0x2028 || u == 0x2029)
            result += QStringLiteral("\\x%1").arg(u, 2, 16, QLatin1Char('0'));
        else
            result += c;
    }
    return result;
}

QByteArray DiagnosticLog::formatLine(const QDateTime& time, LogSeverity severity, const QString& category,
                                     const QString& message) {
    const QString stamp = time.toUTC().toString(Qt::ISODate);
    const QString level = severity == LogSeverity::error     ? QStringLiteral("error: ")
                          : severity == LogSeverity::warning ? QStringLiteral("warning: ")
                                                             : QString();
    return (stamp + QStringLiteral(" [") + category + QStringLiteral("] ") + level + message + u'\n')
        .toUtf8();
}

std::optional<QString> DiagnosticLog::appendLine(const QString& filePath, const QByteArray& line) {
    const QFileInfo info(filePath);
    // A folder that could not be made fails the open below, which reports
    // it; one that stayed open to others still takes the log, which never
    // holds the user's data.
    static_cast<void>(XdgPaths::makePrivateFolder(info.path()));
    if (info.exists() && info.size() > sizeLimit && !QFile::remove(filePath))
        return QStringLiteral("can't start a new file");
    QFile file(filePath);
    // Opened and closed per line, so the file on disk is always whole;
    // unbuffered, so a failed write leaves nothing waiting to be written later.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        return file.errorString();
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const qint64 before = file.size();
    if (file.write(line) != line.size()) {
        const QString reason = file.errorString();
        // A part of a line would run into the next one: cut it off again.
        file.resize(before);
        return reason;
    }
    file.close();
    if (file.error() != QFileDevice::NoError) return file.errorString();
    return std::nullopt;
}

QString DiagnosticLog::standardPath() {
    return XdgPaths::appFolder(XdgPaths::Kind::State) + QStringLiteral("/diagnostics.log");
}

}  // namespace stashwell
