#pragma once
// Logging: one Qt logging category per area of the app, and the three calls
// that every subsystem uses. Lines go through Qt's message handling, so
// QT_LOGGING_RULES can silence an area ("stashwell.capture.info=false"), and
// the handler installed at start (DiagnosticLog) writes each line to the
// diagnostics file and the journal with its severity.
//
// Messages are short and lower-case and never carry the user's data (no
// copied text, no file contents); control characters in any value are
// escaped when the line is written.
#include <QLoggingCategory>
#include <QString>

namespace stashwell {

Q_DECLARE_LOGGING_CATEGORY(logApp)          // "app": launch, links, the shell's own work
Q_DECLARE_LOGGING_CATEGORY(logPanel)        // "panel": showing and hiding the palette
Q_DECLARE_LOGGING_CATEGORY(logKeys)         // "keys": gestures and the key tap
Q_DECLARE_LOGGING_CATEGORY(logUndo)         // "undo": paste undo
Q_DECLARE_LOGGING_CATEGORY(logCapture)      // "capture": the clipboard monitor and recording
Q_DECLARE_LOGGING_CATEGORY(logHistory)      // "history": pruning and history upkeep
Q_DECLARE_LOGGING_CATEGORY(logScreenshots)  // "screenshots": the screenshot folder and hand-offs
Q_DECLARE_LOGGING_CATEGORY(logDownloads)    // "downloads": the Downloads folder
Q_DECLARE_LOGGING_CATEGORY(logImages)       // "images": image files
Q_DECLARE_LOGGING_CATEGORY(logOcr)          // "ocr": text recognition
Q_DECLARE_LOGGING_CATEGORY(logSound)        // "sound": the screenshot silencer
Q_DECLARE_LOGGING_CATEGORY(logTerminal)     // "terminal": image paths pasted into terminals
Q_DECLARE_LOGGING_CATEGORY(logColor)        // "color": the colour picker
Q_DECLARE_LOGGING_CATEGORY(logUpdates)      // "updates": updates and the minimum-version gate
Q_DECLARE_LOGGING_CATEGORY(logSettings)     // "settings": the settings file
Q_DECLARE_LOGGING_CATEGORY(logPalette)      // "palette": what the palette did to the history
Q_DECLARE_LOGGING_CATEGORY(logEdit)         // "edit": texts edited in the palette
Q_DECLARE_LOGGING_CATEGORY(logPerf)         // "perf": work that took longer than it should
Q_DECLARE_LOGGING_CATEGORY(logReminders)    // "reminders": the reminders store

// The prefix every category of ours carries; the diagnostics file shows
// only what follows it ("[capture]").
inline constexpr char logCategoryPrefix[] = "stashwell.";

// One of the categories above, as Qt declares them (a function).
using LogCategory = const QLoggingCategory& (*)();

// Something that happened (info).
void log(LogCategory category, const QString& message);
// Something went wrong and was dealt with (a skipped file, a failed write
// that was reported).
void logWarning(LogCategory category, const QString& message);
// Something went wrong that loses data or a feature until it is fixed.
void logError(LogCategory category, const QString& message);

}  // namespace stashwell
