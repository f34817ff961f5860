#include "platform/linux/GnomeSoundSettings.h"

#include <QProcess>
#include <QStandardPaths>

namespace stashwell {

namespace {
const QString schema = QStringLiteral("org.gnome.desktop.sound");
const QString key = QStringLiteral("event-sounds");
}  // namespace

std::optional<QString> GnomeSoundSettings::gsettings(const QStringList& arguments) {
    const QString program = QStandardPaths::findExecutable(QStringLiteral("gsettings"));
    if (program.isEmpty()) return std::nullopt;
    QProcess process;
    process.start(program, arguments, QIODevice::ReadOnly);
    if (!process.waitForFinished(2000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        process.kill();
        return std::nullopt;
    }
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

bool GnomeSoundSettings::setAlertVolume(int, QString* error) {
    if (error) *error = QStringLiteral("no alert volume on this desktop");
    return false;
}

std::optional<bool> GnomeSoundSettings::eventSounds() {
    const std::optional<QString> value = gsettings({QStringLiteral("get"), schema, key});
    if (value == QLatin1String("true")) return true;
    if (value == QLatin1String("false")) return false;
    return std::nullopt;
}

void GnomeSoundSettings::setEventSounds(bool on) {
    // gsettings tells every listener of the schema itself.
    gsettings({QStringLiteral("set"), schema, key, on ? QStringLiteral("true") : QStringLiteral("false")});
}

}  // namespace stashwell
