#include "platform/linux/JsonScreenshotSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonValue>
#include <QSaveFile>

namespace stashwell {

JsonScreenshotSettings::JsonScreenshotSettings(QString filePath) : filePath_(std::move(filePath)) {}

QJsonObject JsonScreenshotSettings::readFile() const {
    QFile file(filePath_);
    if (!file.open(QIODevice::ReadOnly)) return {};
    // The file is small; anything that is not a JSON object reads as empty.
    constexpr qint64 limit = 1 << 20;
    const QJsonDocument document = QJsonDocument::fromJson(file.read(limit));
    return document.isObject() ? document.object() : QJsonObject();
}

QVariant JsonScreenshotSettings::value(const QString& key) const {
    auto it = pending_.constFind(key);
    if (it != pending_.constEnd()) return *it;
    const QJsonValue stored = readFile().value(key);
    if (stored.isUndefined() || stored.isNull()) return {};
    return stored.toVariant();
}

void JsonScreenshotSettings::setValue(const QString& key, const QVariant& value) { pending_.insert(key, value); }

bool JsonScreenshotSettings::synchronize() {
    if (pending_.isEmpty()) return true;
    QJsonObject object = readFile();
    for (auto it = pending_.constBegin(); it != pending_.constEnd(); ++it) {
        if (it->isValid())
            object.insert(it.key(), QJsonValue::fromVariant(*it));
        else
            object.remove(it.key());
    }
    const QFileInfo info(filePath_);
    const bool folderExisted = QFileInfo::exists(info.absolutePath());
    if (!QDir().mkpath(info.absolutePath())) return false;
    if (!folderExisted) {
        QFile::setPermissions(info.absolutePath(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    QSaveFile file(filePath_);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(QJsonDocument(object).toJson(QJsonDocument::Indented));
    if (!file.commit()) return false;
    pending_.clear();
    return true;
}

}  // namespace stashwell
