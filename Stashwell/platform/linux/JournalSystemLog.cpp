#include "platform/linux/JournalSystemLog.h"

#include <QList>

#include <sys/stat.h>
#include <unistd.h>

namespace stashwell {

JournalSystemLog::JournalSystemLog(int fd)
    : fd_(fd), journal_(isJournalStream(fd, qgetenv("JOURNAL_STREAM"))) {}

bool JournalSystemLog::isJournalStream(int fd, const QByteArray& journalStream) {
    const QList<QByteArray> parts = journalStream.split(':');
    if (parts.size() != 2) return false;
    bool deviceOk = false, inodeOk = false;
    const qulonglong device = parts[0].toULongLong(&deviceOk);
    const qulonglong inode = parts[1].toULongLong(&inodeOk);
    struct stat info {};
    if (!deviceOk || !inodeOk || ::fstat(fd, &info) != 0) return false;
    return info.st_dev == device && info.st_ino == inode;
}

void JournalSystemLog::write(LogSeverity severity, const QString& category, const QString& message) {
    emitLine(QStringLiteral("stashwell [%1] %2").arg(category, message), severity);
}

void JournalSystemLog::console(const QString& line) { emitLine(line, LogSeverity::info); }

void JournalSystemLog::emitLine(const QString& text, LogSeverity severity) {
    // One entry per call: a line break inside the text would start a forged
    // second entry.
    QString flat = text;
    for (QChar& c : flat) {
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) c = QLatin1Char(' ');
    }
    // The journal reads a syslog priority from the line's start: 6 info,
    // 4 warning, 3 error.
    const QByteArray priority = severity == LogSeverity::error     ? QByteArrayLiteral("<3>")
                                : severity == LogSeverity::warning ? QByteArrayLiteral("<4>")
                                                                   : QByteArrayLiteral("<6>");
    QByteArray line = (journal_ ? priority : QByteArray()) + flat.toUtf8() + '\n';
    // A single write keeps lines from different threads whole.
    [[maybe_unused]] auto written = ::write(fd_, line.constData(), size_t(line.size()));
}

}  // namespace stashwell
