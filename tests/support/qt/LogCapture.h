#pragma once
// Collects the lines written to the diagnostic log (category and message)
// while it lives, and keeps the log quiet on stderr afterwards.
#include <QString>
#include <QStringList>
#include <mutex>

#include "app/DiagnosticLog.h"

namespace testsupport {

class LogCapture {
public:
    LogCapture() {
        stashwell::DiagnosticLog::setSharedSystemSink([this](const QString& c, const QString& m) {
            std::lock_guard lock(mutex_);
            lines_ << QStringLiteral("[%1] %2").arg(c, m);
        });
    }
    ~LogCapture() { stashwell::DiagnosticLog::setSharedSystemSink([](const QString&, const QString&) {}); }

    // Every line as "[category] message".
    QStringList lines() const {
        std::lock_guard lock(mutex_);
        return lines_;
    }
    int count(const QString& line) const { return lines().count(line); }

private:
    mutable std::mutex mutex_;
    QStringList lines_;
};

}  // namespace testsupport
