#include "platform/linux/JsonFileUserDefaults.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <cmath>

#include "platform/XdgPaths.h"

namespace stashwell {

namespace {

// JSON has one number type; whole numbers come back as integers so that an
// integer setting reads back exactly as it was written.
QVariant fromJson(const QJsonValue& value) {
    switch (value.type()) {
        case QJsonValue::Bool:
            return value.toBool();
        case QJsonValue::Double: {
            const double d = value.toDouble();
            if (std::isfinite(d) && std::floor(d) == d && std::fabs(d) < 9.007e15) return static_cast<qint64>(d);
            return d;
        }
        case QJsonValue::String:
            return value.toString();
        case QJsonValue::Array: {
            QVariantList list;
            for (const QJsonValue& element : value.toArray()) list << fromJson(element);
            return list;
        }
        case QJsonValue::Object: {
            QVariantMap map;
            const QJsonObject object = value.toObject();
            for (auto it = object.begin(); it != object.end(); ++it) map.insert(it.key(), fromJson(it.value()));
            return map;
        }
        default:
            return {};
    }
}

std::optional<QVariantMap> load(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) return std::nullopt;
    return fromJson(document.object()).toMap();
}

QVariantMap loadOrSetAside(const QString& path) {
    if (auto stored = load(path)) return *stored;
    // An unreadable file is kept beside the new one rather than overwritten
    // by the first change, so nothing the user had is lost.
    if (QFileInfo::exists(path)) {
        const QString aside = path + QStringLiteral(".unreadable");
        QFile::remove(aside);
        QFile::rename(path, aside);
    }
    return {};
}

}  // namespace

JsonFileUserDefaults::JsonFileUserDefaults(QString path) : UserDefaults(loadOrSetAside(path)), path_(std::move(path)) {}

QString JsonFileUserDefaults::standardPath() {
    return XdgPaths::appFolder(XdgPaths::Kind::Config) + u'/' + fileName;
}

std::optional<QVariantMap> JsonFileUserDefaults::readFile(const QString& path) { return load(path); }

void JsonFileUserDefaults::persist(const QVariantMap& stored) {
    XdgPaths::makePrivateFolder(QFileInfo(path_).path());
    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly)) return;
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(QJsonDocument(QJsonObject::fromVariantMap(stored)).toJson(QJsonDocument::Indented));
    file.commit();
}

}  // namespace stashwell
