#pragma once
#include "platform/SystemLog.h"

#include <QStringList>

#include <mutex>

namespace stashwell {

class FakeSystemLog : public SystemLog {
public:
    void write(const QString& category, const QString& message) override {
        std::lock_guard lock(mutex_);
        entries_.append(QStringLiteral("[%1] %2").arg(category, message));
    }
    void console(const QString& line) override {
        std::lock_guard lock(mutex_);
        consoleLines_.append(line);
    }

    // Entries as "[category] message", in order.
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
