#include "platform/linux/JsonFileUserDefaults.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cerrno>
#include <cmath>

#include <fcntl.h>
#include <unistd.h>

#include "platform/SerialQueue.h"
#include "platform/WholeFileWriter.h"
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
            if (std::isfinite(d) && std::floor(d) == d && std::fabs(d) < 9.007e15)
                return static_cast<qint64>(d);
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
            for (auto it = object.begin(); it != object.end(); ++it)
                map.insert(it.key(), fromJson(it.value()));
            return map;
        }
        default:
            return {};
    }
}

std::optional<QVariantMap> parse(const QByteArray& text) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) return std::nullopt;
    return fromJson(document.object()).toMap();
}

// The file's bytes; none when there is no file; the reason when it exists
// but could not be read.
struct FileRead {
    std::optional<QByteArray> text;
    std::optional<QString> failure;
};

FileRead readAll(const QString& path) {
    // Opened by hand to tell "there is no file" (ENOENT) from every other
    // failure, which QFile reports alike.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT) return {};
        return {std::nullopt, qt_error_string(error)};
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return {std::nullopt, file.errorString()};
    }
    QByteArray text = file.readAll();
    if (file.error() != QFileDevice::NoError) return {std::nullopt, file.errorString()};
    return {std::move(text), std::nullopt};
}

// Moves a damaged file to the first free name of <path>.unreadable,
// <path>.unreadable-2, … so every copy set aside is kept.
std::optional<QString> setAside(const QString& path, QString& failure) {
    for (int n = 1;; ++n) {
        const QString aside =
            path + JsonFileUserDefaults::setAsideSuffix + (n == 1 ? QString() : u'-' + QString::number(n));
        if (QFileInfo(aside).exists() || QFileInfo(aside).isSymLink()) continue;
        QFile file(path);
        // QFile::rename never replaces an existing file.
        if (file.rename(aside)) return aside;
        if (QFileInfo(aside).exists()) continue;  // taken meanwhile
        failure = file.errorString();
        return std::nullopt;
    }
}

QString unusable(const QString& path, const QString& reason) {
    return QStringLiteral(
               "Stashwell couldn't read its settings file %1: %2. Settings you change now won't be saved.")
        .arg(path, reason);
}

}  // namespace

JsonFileUserDefaults::JsonFileUserDefaults(QString path)
    : UserDefaults(std::function<QVariantMap()>([this] { return load(); })), path_(std::move(path)) {}

// The saving thread writes what is still waiting before it stops.
JsonFileUserDefaults::~JsonFileUserDefaults() { saver_.reset(); }

QString JsonFileUserDefaults::standardPath() {
    return XdgPaths::appFolder(XdgPaths::Kind::Config) + u'/' + fileName;
}

std::optional<QVariantMap> JsonFileUserDefaults::parseText(const QByteArray& text) { return parse(text); }

QByteArray JsonFileUserDefaults::textOf(const QVariantMap& stored) {
    return QJsonDocument(QJsonObject::fromVariantMap(stored)).toJson(QJsonDocument::Indented);
}

std::optional<QVariantMap> JsonFileUserDefaults::readFile(const QString& path) {
    const FileRead read = readAll(path);
    if (!read.text) return std::nullopt;
    return parse(*read.text);
}

std::optional<QString> JsonFileUserDefaults::loadError() const {
    ensureLoaded();
    return loadError_;
}

std::optional<QString> JsonFileUserDefaults::setAsidePath() const {
    ensureLoaded();
    return setAsidePath_;
}

void JsonFileUserDefaults::setSaveFailureHandler(std::function<void(const QString&)> handler) {
    saveFailed_ = std::move(handler);
}

std::optional<QString> JsonFileUserDefaults::saveError() const {
    const std::lock_guard lock(saving_);
    return saveError_;
}

void JsonFileUserDefaults::waitForSaves() {
    SerialQueue* saver = nullptr;
    {
        const std::lock_guard lock(saving_);
        saver = saver_.get();
    }
    if (saver) saver->drain();
}

QVariantMap JsonFileUserDefaults::load() {
    const FileRead read = readAll(path_);
    if (read.failure) {
        loadError_ = unusable(path_, *read.failure);
        return {};
    }
    if (!read.text) return {};
    if (auto stored = parse(*read.text)) {
        const std::lock_guard lock(saving_);
        saved_ = *stored;
        return *stored;
    }
    // A file that is not a settings object is kept beside the new one rather
    // than overwritten by the first change, so nothing the user had is lost.
    QString failure;
    setAsidePath_ = setAside(path_, failure);
    if (!setAsidePath_)
        loadError_ =
            unusable(path_, QStringLiteral("it is damaged and could not be moved aside (%1)").arg(failure));
    return {};
}

void JsonFileUserDefaults::persist(const QVariantMap& stored) {
    // Writing would replace settings that were never read; loadError() has
    // told that changes are not saved.
    if (loadError_) return;
    QByteArray text = textOf(stored);
    const std::lock_guard lock(saving_);
    // A save already asked for and not yet begun writes this newer text.
    const bool asked = waiting_.has_value();
    waiting_ = Waiting{stored, std::move(text)};
    if (asked) return;
    if (!saver_) saver_ = std::make_unique<SerialQueue>();
    saver_->post([this] { saveWaiting(); });
}

void JsonFileUserDefaults::saveWaiting() {
    std::optional<Waiting> waiting;
    {
        const std::lock_guard lock(saving_);
        waiting.swap(waiting_);
        if (!waiting) return;
        writing_ = true;
    }
    std::optional<QString> failure = save(waiting->text);
    {
        const std::lock_guard lock(saving_);
        writing_ = false;
        saveError_ = failure;
        if (!failure) saved_ = std::move(waiting->values);
    }
    if (failure && saveFailed_) saveFailed_(*failure);
    QMetaObject::invokeMethod(
        &home_, [this] { settleSaves(); }, Qt::QueuedConnection);
}

// Only the last save's outcome counts: the values of one that failed may
// be in a later one that succeeds. Values changed while a failed save ran
// go back with the others: the file holds none of them.
void JsonFileUserDefaults::settleSaves() {
    std::optional<QString> failure;
    QVariantMap saved;
    {
        const std::lock_guard lock(saving_);
        if (waiting_ || writing_) return;
        failure = saveError_;
        saved = saved_;
    }
    reportSaveOutcome(failure, saved);
}

std::optional<QString> JsonFileUserDefaults::save(const QByteArray& text) const {
    const auto failed = [this](const QString& reason) {
        return QStringLiteral("Stashwell couldn't save its settings to %1: %2.").arg(path_, reason);
    };
    const QString folder = QFileInfo(path_).path();
    // A folder that exists but could not be made private is still written to.
    if (!XdgPaths::makePrivateFolder(folder) && !QFileInfo(folder).isDir())
        return failed(QStringLiteral("the folder %1 could not be created").arg(folder));
    // A complete, flushed copy replaces the old file; a failed one leaves it
    // as it was.
    if (const Result<void> written = WholeFileWriter::replace(path_, text, WholeFileWriter::ownerOnly);
        !written)
        return failed(written.error().reason);
    return std::nullopt;
}

}  // namespace stashwell
