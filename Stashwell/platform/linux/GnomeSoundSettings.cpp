/*
 * Reads and writes one desktop setting by running the gsettings program and waiting for its
 * answer. The getter and the setter both go through gsettings(), which turns a missing program, a
 * timeout or a bad exit into an error. The getter reduces such an error to an unknown value, while
 * the setter hands it to the caller.
 */
#include "platform/linux/GnomeSoundSettings.h"

#include <QProcess>
#include <QStandardPaths>

namespace stashwell {

namespace {
const QString schema = QStringLiteral("org.gnome.desktop.sound");
const QString key = QStringLiteral("event-sounds");
}  // namespace

Result<QString> GnomeSoundSettings::gsettings(const QStringList& arguments) {
    const QString program = QStandardPaths::findExecutable(QStringLiteral("gsettings"));
    if (program.isEmpty()) return PlatformError{QStringLiteral("gsettings is not installed")};
    QProcess process;
    process.start(program, arguments, QIODevice::ReadOnly);
    // Blocks the calling thread for up to two seconds. The result is also false when the process
    // never started, so errorString() tells the two cases apart.
    if (!process.waitForFinished(2000)) {
        process.kill();
        return PlatformError{QStringLiteral("gsettings did not finish: ") + process.errorString()};
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return PlatformError{QStringLiteral("gsettings failed"), process.exitCode()};
    // The tool ends its output with a line break, which must go because eventSounds() compares the
    // whole text.
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

Result<void> GnomeSoundSettings::setAlertVolume(int) {
    return PlatformError{QStringLiteral("no alert volume on this desktop")};
}

std::optional<bool> GnomeSoundSettings::eventSounds() {
    // When the tool cannot say, the switch is unknown, which callers are ready for.
    const Result<QString> value = gsettings({QStringLiteral("get"), schema, key});
    if (!value) return std::nullopt;
    if (*value == QLatin1String("true")) return true;
    if (*value == QLatin1String("false")) return false;
    return std::nullopt;
}

Result<void> GnomeSoundSettings::setEventSounds(bool on) {
    // gsettings tells every listener of the schema itself.
    const Result<QString> set = gsettings(
        {QStringLiteral("set"), schema, key, on ? QStringLiteral("true") : QStringLiteral("false")});
    if (!set) return set.error();
    return Result<void>::success();
}

}  // namespace stashwell
