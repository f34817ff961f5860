#pragma once
// The diagnostic log: takes every line logged under our categories (Log.h),
// hands it to the system log with its severity, and appends it to
// ~/.local/state/Stashwell/diagnostics.log as
// "<UTC time> [<category>] <message>", warnings and errors with
// "warning: " or "error: " before the message. The caller never waits for
// the file: appends run one at a time on a worker, and a file above
// 1,000,000 bytes is started afresh. Control characters in a message are
// escaped, so a logged value can never forge a line of its own.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>

#include "platform/SystemLog.h"

namespace stashwell {

class WorkQueue;

class DiagnosticLog {
public:
    using WallClock = std::function<QDateTime()>;

    static constexpr qint64 sizeLimit = 1'000'000;

    // `fileWorker` runs the appends, in order.
    DiagnosticLog(QString filePath, WorkQueue& fileWorker, SystemLog& systemLog, WallClock clock = {});
    ~DiagnosticLog();
    DiagnosticLog(const DiagnosticLog&) = delete;
    DiagnosticLog& operator=(const DiagnosticLog&) = delete;

    // Any thread; never fails, never blocks on the file.
    void write(LogSeverity severity, const QString& category, const QString& message);

    // Becomes the handler of Qt's messages of our categories while it
    // lives; other messages (Qt's own) keep going to the previous handler.
    void install();

    const QString& filePath() const { return filePath_; }

    static QString standardPath();
    static QByteArray formatLine(const QDateTime& time, LogSeverity severity, const QString& category,
                                 const QString& message);
    // The message with every control character written out ("\n", "\x1b").
    static QString escaped(const QString& message);
    // One append as the worker runs it: rotate when too big, create when
    // missing. The reason when the line could not be written.
    static std::optional<QString> appendLine(const QString& filePath, const QByteArray& line);

private:
    QString filePath_;
    WorkQueue& fileWorker_;
    SystemLog& systemLog_;
    WallClock clock_;
    bool installed_ = false;
    bool reportedFileFailure_ = false;  // touched by the worker only
};

}  // namespace stashwell
