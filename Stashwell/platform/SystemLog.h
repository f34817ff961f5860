#pragma once
// The system side of the diagnostic log: the session's log (the journal when
// stderr goes there, else stderr), one entry per call, tagged with the
// category and carrying its severity. Callable from any thread; never blocks
// on the log file, which the diagnostic log writes itself.
#include <QString>

namespace stashwell {

enum class LogSeverity { info, warning, error };

class SystemLog {
public:
    virtual ~SystemLog() = default;

    // An entry "[category] message" at the given severity.
    virtual void write(LogSeverity severity, const QString& category, const QString& message) = 0;
    // A free-form console line, written as given (for example
    // "Stashwell: <error text>").
    virtual void console(const QString& line) = 0;
};

}  // namespace stashwell
