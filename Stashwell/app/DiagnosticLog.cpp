/*
 * Sends each message two ways: to a system sink at once on the calling thread, and as a formatted
 * line to an executor that appends it to the file later. The shared log supplies a serial queue as
 * its executor and a sink that can be swapped under a mutex. Code that needs the lines on disk
 * calls flushShared after its last write.
 */
#include "app/DiagnosticLog.h"

#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <mutex>

#include "app/SerialQueue.h"
#include "platform/XdgPaths.h"

namespace stashwell {

namespace {

void stderrSink(const QString& category, const QString& message) {
    // journald keeps a service's stderr; the category leads so it can be filtered.
    const QByteArray line = QStringLiteral("stashwell[%1]: %2\n").arg(category, message).toUtf8();
    std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stderr);
}

// The order of members matters: log posts to queue and calls sink under sinkMutex, so it is built
// last and destroyed first.
struct SharedLog {
    std::mutex sinkMutex;
    DiagnosticLog::SystemSink sink = stderrSink;
    SerialQueue queue;
    DiagnosticLog log{DiagnosticLog::standardPath(), [this](std::function<void()> task) { queue.post(std::move(task)); },
                      [this](const QString& c, const QString& m) {
                          // The lock is held while the sink runs, so a sink must not log through
                          // the shared log or replace the sink: the mutex is not recursive. An
                          // empty sink silences the system side and leaves the file side working.
                          std::lock_guard lock(sinkMutex);
                          if (sink) sink(c, m);
                      }};
};

SharedLog& sharedLog() {
    static SharedLog shared;
    return shared;
}

}  // namespace

DiagnosticLog::DiagnosticLog(QString filePath, Executor executor, SystemSink systemSink, Clock clock)
    : filePath_(std::move(filePath)),
      executor_(std::move(executor)),
      systemSink_(systemSink ? std::move(systemSink) : SystemSink(stderrSink)),
      clock_(clock ? std::move(clock) : Clock([] { return QDateTime::currentDateTimeUtc(); })) {}

void DiagnosticLog::write(const QString& category, const QString& message) const {
    systemSink_(category, message);
    QByteArray line = formatLine(clock_(), category, message);
    // Path and line are captured by value, so the task does not depend on this object still
    // existing.
    executor_([path = filePath_, line = std::move(line)] { appendLine(path, line); });
}

QByteArray DiagnosticLog::formatLine(const QDateTime& time, const QString& category, const QString& message) {
    const QString stamp = time.toUTC().toString(Qt::ISODate);
    return (stamp + QStringLiteral(" [") + category + QStringLiteral("] ") + message + u'\n').toUtf8();
}

void DiagnosticLog::appendLine(const QString& filePath, const QByteArray& line) {
    const QFileInfo info(filePath);
    XdgPaths::makePrivateFolder(info.path());
    // The size is checked before the append, so a file of exactly 1,000,000 bytes still gets
    // another line and is removed at the next one.
    if (info.exists() && info.size() > sizeLimit) QFile::remove(filePath);
    QFile file(filePath);
    // Opened and closed per line, so the file on disk is always whole.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) return;
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(line);
}

QString DiagnosticLog::standardPath() {
    return XdgPaths::appFolder(XdgPaths::Kind::State) + QStringLiteral("/diagnostics.log");
}

DiagnosticLog& DiagnosticLog::shared() { return sharedLog().log; }

void DiagnosticLog::flushShared() { sharedLog().queue.drain(); }

void DiagnosticLog::setSharedSystemSink(SystemSink sink) {
    SharedLog& shared = sharedLog();
    std::lock_guard lock(shared.sinkMutex);
    shared.sink = std::move(sink);
}

void log(const QString& category, const QString& message) { DiagnosticLog::shared().write(category, message); }

}  // namespace stashwell
