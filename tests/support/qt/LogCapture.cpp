#include "support/qt/LogCapture.h"

#include <atomic>
#include <cstring>

#include "foundation/DiagnosticLog.h"
#include "foundation/Log.h"

namespace testsupport {

namespace {
std::atomic<LogCapture*> current{nullptr};
std::mutex installMutex;
}  // namespace

LogCapture::LogCapture() {
    std::lock_guard lock(installMutex);
    current.store(this);
    previous_ = qInstallMessageHandler(&LogCapture::handle);
}

LogCapture::~LogCapture() {
    std::lock_guard lock(installMutex);
    qInstallMessageHandler(previous_);
    current.store(nullptr);
}

void LogCapture::handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    LogCapture* self = current.load();
    const char* category = context.category ? context.category : "";
    const std::size_t prefix = std::strlen(stashwell::logCategoryPrefix);
    if (!self || std::strncmp(category, stashwell::logCategoryPrefix, prefix) != 0) return;
    const stashwell::LogSeverity severity = type == QtWarningMsg ? stashwell::LogSeverity::warning
                                            : (type == QtCriticalMsg || type == QtFatalMsg)
                                                ? stashwell::LogSeverity::error
                                                : stashwell::LogSeverity::info;
    // The file's line without its time and line break.
    QString line = QString::fromUtf8(stashwell::DiagnosticLog::formatLine(
        QDateTime::fromSecsSinceEpoch(0, Qt::UTC), severity, QString::fromLatin1(category + prefix),
        stashwell::DiagnosticLog::escaped(message)));
    line = line.mid(line.indexOf(u' ') + 1).chopped(1);
    std::lock_guard lock(self->mutex_);
    self->lines_ << line;
}

}  // namespace testsupport
