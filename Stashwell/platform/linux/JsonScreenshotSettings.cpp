#include "platform/linux/JsonScreenshotSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonValue>

#include "platform/WholeFileWriter.h"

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

void JsonScreenshotSettings::setValue(const QString& key, const QVariant& value) {
    pending_.insert(key, value);
}

Result<void> JsonScreenshotSettings::synchronize() {
    if (pending_.isEmpty()) return Result<void>::success();
    QJsonObject object = readFile();
    for (auto it = pending_.constBegin(); it != pending_.constEnd(); ++it) {
        if (it->isValid())
            object.insert(it.key(), QJsonValue::fromVariant(*it));
        else
            object.remove(it.key());
    }
    const QFileInfo info(filePath_);
    const bool folderExisted = QFileInfo::exists(info.absolutePath());
    if (!QDir().mkpath(info.absolutePath()))
        return PlatformError{QStringLiteral("the folder could not be created")};
    // The modes are a courtesy: the file holds nothing secret, so one that
    // keeps the default mode is still written.
    if (!folderExisted) {
        QFile::setPermissions(info.absolutePath(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    // A failed write leaves the old file as it was, and the changes pending.
    const QByteArray text = QJsonDocument(object).toJson(QJsonDocument::Indented);
    if (Result<void> written = WholeFileWriter::replace(filePath_, text, WholeFileWriter::ownerOnly);
        !written)
        return written;
    pending_.clear();
    return Result<void>::success();
}

}  // namespace stashwell
