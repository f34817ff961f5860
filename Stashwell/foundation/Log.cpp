#include "foundation/Log.h"

namespace stashwell {

Q_LOGGING_CATEGORY(logApp, "stashwell.app")
Q_LOGGING_CATEGORY(logPanel, "stashwell.panel")
Q_LOGGING_CATEGORY(logKeys, "stashwell.keys")
Q_LOGGING_CATEGORY(logUndo, "stashwell.undo")
Q_LOGGING_CATEGORY(logCapture, "stashwell.capture")
Q_LOGGING_CATEGORY(logHistory, "stashwell.history")
Q_LOGGING_CATEGORY(logScreenshots, "stashwell.screenshots")
Q_LOGGING_CATEGORY(logDownloads, "stashwell.downloads")
Q_LOGGING_CATEGORY(logImages, "stashwell.images")
Q_LOGGING_CATEGORY(logOcr, "stashwell.ocr")
Q_LOGGING_CATEGORY(logSound, "stashwell.sound")
Q_LOGGING_CATEGORY(logTerminal, "stashwell.terminal")
Q_LOGGING_CATEGORY(logColor, "stashwell.color")
Q_LOGGING_CATEGORY(logUpdates, "stashwell.updates")
Q_LOGGING_CATEGORY(logSettings, "stashwell.settings")
Q_LOGGING_CATEGORY(logPalette, "stashwell.palette")
Q_LOGGING_CATEGORY(logEdit, "stashwell.edit")
Q_LOGGING_CATEGORY(logPerf, "stashwell.perf")
Q_LOGGING_CATEGORY(logReminders, "stashwell.reminders")

namespace {

void emitMessage(LogCategory category, QtMsgType type, const QString& message) {
    const QLoggingCategory& target = category();
    if (!target.isEnabled(type)) return;
    QMessageLogger logger(nullptr, 0, nullptr, target.categoryName());
    switch (type) {
        case QtWarningMsg:
            logger.warning("%ls", qUtf16Printable(message));
            break;
        case QtCriticalMsg:
            logger.critical("%ls", qUtf16Printable(message));
            break;
        default:
            logger.info("%ls", qUtf16Printable(message));
            break;
    }
}

}  // namespace

void log(LogCategory category, const QString& message) { emitMessage(category, QtInfoMsg, message); }

void logWarning(LogCategory category, const QString& message) {
    emitMessage(category, QtWarningMsg, message);
}

void logError(LogCategory category, const QString& message) { emitMessage(category, QtCriticalMsg, message); }

}  // namespace stashwell
