#pragma once
// What the reminder-file reader must satisfy for any bytes another program
// may have written: a file it takes is written back byte for byte when
// nothing changed, and after an edit it still reads, as the same reminder
// with the edit made. Shared by the fuzz target and the replay test; a
// failed check aborts.
#include <QByteArray>
#include <QDateTime>
#include <QTimeZone>

#include <cstdlib>
#include <string_view>

#include "platform/linux/ICalendarTodo.h"

namespace fuzzchecks {

inline void checkICalendarTodo(std::string_view input) {
    using stashwell::ICalendarTodo;
    const QByteArray bytes(input.data(), qsizetype(input.size()));
    std::optional<ICalendarTodo> todo = ICalendarTodo::parse(bytes);
    if (!todo) return;
    if (todo->serialise() != bytes) std::abort();
    (void)todo->due();
    (void)todo->created();
    (void)todo->summary();
    const QString uid = todo->uid();

    const QDateTime now(QDate(2026, 5, 4), QTime(9, 30), QTimeZone::utc());
    const QString title = QStringLiteral("Call back; ask about the 3,5\\ rate\nthen file it");
    todo->setSummary(title, now);
    todo->setCompleted(true, now);
    std::optional<ICalendarTodo> edited = ICalendarTodo::parse(todo->serialise());
    if (!edited || edited->uid() != uid || !edited->isCompleted() || edited->summary() != title) std::abort();
    edited->setCompleted(false, now);
    const std::optional<ICalendarTodo> reopened = ICalendarTodo::parse(edited->serialise());
    if (!reopened || reopened->uid() != uid || reopened->isCompleted() || reopened->summary() != title)
        std::abort();
}

}  // namespace fuzzchecks
