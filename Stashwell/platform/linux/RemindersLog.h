#pragma once
// The application's "reminders" log category, for the reminders store's own
// files; the platform layer cannot see the application's table of categories.
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(logReminderFiles)
