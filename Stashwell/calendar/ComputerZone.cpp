#include "calendar/ComputerZone.h"

#include "MarrowdeckCore/Common/SystemZones.h"

namespace stashwell {

QByteArray computerZoneId() {
    const QByteArray setting = QTimeZone::systemTimeZoneId();
    return QByteArray::fromStdString(marrowdeck::SystemZones::shared().localIdentifier(
        std::string_view(setting.constData(), static_cast<std::size_t>(setting.size()))));
}

QTimeZone computerZone() {
    const QTimeZone named(computerZoneId());
    return named.isValid() ? named : QTimeZone::systemTimeZone();
}

}  // namespace stashwell
