#pragma once
// The diagnostic log: each line goes to the system log with its category and
// is appended to ~/.local/state/Stashwell/diagnostics.log as
// "<UTC time> [<category>] <message>". The caller never waits for the file:
// appends run one at a time on a serial worker, and a file above 1,000,000
// bytes is started afresh. Messages are short, lower-case and never carry
// the user's data.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <functional>

namespace stashwell {

class DiagnosticLog {
public:
    using Executor = std::function<void(std::function<void()>)>;
    using SystemSink = std::function<void(const QString& category, const QString& message)>;
    using Clock = std::function<QDateTime()>;

    static constexpr qint64 sizeLimit = 1'000'000;

    DiagnosticLog(QString filePath, Executor executor, SystemSink systemSink = {}, Clock clock = {});

    // Any thread; never fails, never blocks on the file.
    void write(const QString& category, const QString& message) const;

    const QString& filePath() const { return filePath_; }

    // The process-wide log over the standard file, created on first use.
    static DiagnosticLog& shared();
    // Waits for the shared log's queued appends (used at exit and by tests).
    static void flushShared();
    // Replaces where the shared log's system side goes (the platform's system log).
    static void setSharedSystemSink(SystemSink sink);

    static QString standardPath();
    static QByteArray formatLine(const QDateTime& time, const QString& category, const QString& message);
    // One append as the worker runs it: rotate when too big, create when missing.
    static void appendLine(const QString& filePath, const QByteArray& line);

private:
    QString filePath_;
    Executor executor_;
    SystemSink systemSink_;
    Clock clock_;
};

// The diagnostic log function every subsystem calls.
void log(const QString& category, const QString& message);

}  // namespace stashwell
