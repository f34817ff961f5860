#pragma once
// Collects the lines logged under our categories while it lives, as the
// diagnostics file shows them after the time: "[category] message", and
// "[category] warning: message" for warnings.
#include <QLoggingCategory>
#include <QString>
#include <QStringList>
#include <mutex>

namespace testsupport {

class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    QStringList lines() const {
        std::lock_guard lock(mutex_);
        return lines_;
    }
    int count(const QString& line) const { return lines().count(line); }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message);

    mutable std::mutex mutex_;
    QStringList lines_;
    QtMessageHandler previous_ = nullptr;
};

}  // namespace testsupport
