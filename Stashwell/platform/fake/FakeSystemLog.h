#pragma once
#include "platform/SystemLog.h"

#include <QStringList>

#include <mutex>

namespace stashwell {

class FakeSystemLog : public SystemLog {
public:
    void write(LogSeverity severity, const QString& category, const QString& message) override {
        std::lock_guard lock(mutex_);
        const QString level = severity == LogSeverity::error     ? QStringLiteral("error: ")
                              : severity == LogSeverity::warning ? QStringLiteral("warning: ")
                                                                 : QString();
        entries_.append(QStringLiteral("[%1] %2%3").arg(category, level, message));
    }
    void console(const QString& line) override {
        std::lock_guard lock(mutex_);
        consoleLines_.append(line);
    }

    // Entries as "[category] message" ("[category] warning: message"), in order.
    QStringList entries() const {
        std::lock_guard lock(mutex_);
        return entries_;
    }
    QStringList consoleLines() const {
        std::lock_guard lock(mutex_);
        return consoleLines_;
    }

private:
    mutable std::mutex mutex_;
    QStringList entries_;
    QStringList consoleLines_;
};

}  // namespace stashwell
