#include "app/SystemScreenshotSettings.h"

#include <QDir>
#include <QStandardPaths>

#include "platform/ScreenshotSettings.h"

namespace stashwell {

QString systemScreenshotLocation(const ScreenshotSettings& settings) {
    const QVariant location = settings.value(ScreenshotSettingsKey::location);
    if (location.typeId() == QMetaType::QString && !location.toString().isEmpty()) {
        QString path = location.toString();
        if (path == u"~" || path.startsWith(QStringLiteral("~/"))) path = QDir::homePath() + path.mid(1);
        return path;
    }
    return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation) +
           QStringLiteral("/Screenshots");
}

bool systemScreenshotThumbnailEnabled(const ScreenshotSettings& settings) {
    const QVariant value = settings.value(ScreenshotSettingsKey::showThumbnail);
    if (value.typeId() != QMetaType::Bool) return true;
    return value.toBool();
}

}  // namespace stashwell
