#include "platform/linux/RemindersLog.h"

Q_LOGGING_CATEGORY(logReminderFiles, "stashwell.reminders")
