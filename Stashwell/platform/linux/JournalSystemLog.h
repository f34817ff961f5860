#pragma once
// The system log on Linux: standard error, which a desktop session or a
// systemd unit hands to the journal. When it really is a journal stream
// (JOURNAL_STREAM names our stderr), each entry carries its priority prefix
// ("<6>" info, "<4>" warning, "<3>" error) so the journal files it at that
// level.
#include "platform/SystemLog.h"

#include <QByteArray>

namespace stashwell {

class JournalSystemLog final : public SystemLog {
public:
    // Writes to fd; whether it is the journal is worked out once, here.
    explicit JournalSystemLog(int fd = 2);

    // True when journalStream ("device:inode", as systemd sets it) is the
    // file behind fd.
    static bool isJournalStream(int fd, const QByteArray& journalStream);

    void write(LogSeverity severity, const QString& category, const QString& message) override;
    void console(const QString& line) override;

private:
    void emitLine(const QString& text, LogSeverity severity);

    int fd_;
    bool journal_;
};

}  // namespace stashwell
